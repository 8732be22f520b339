/*
 * Builds the mailto: and sms: addresses and names the composer results. Recipients are encoded one
 * by one and joined with plain commas, and subject and body go through urlEncode. Attachments, the
 * HTML flag and the callbacks play no part in the address.
 */
#include "platform/native/Composers.h"

#include "platform/net/Url.h"

namespace platform {

namespace {

// An address keeps its "@"; everything around it is encoded, commas included, so a
// recipient can never add another one.
std::string encodedRecipient(const std::string& address) {
    // The last "@" is the one kept: in a@b@c, the part a@b goes through urlEncode as a whole.
    const size_t at = address.rfind('@');
    if (at == std::string::npos) return urlEncode(address);
    return urlEncode(address.substr(0, at)) + "@" + urlEncode(address.substr(at + 1));
}

std::string recipients(const std::vector<std::string>& to) {
    std::string out;
    for (const std::string& address : to) {
        if (!out.empty()) out += ',';
        out += encodedRecipient(address);
    }
    return out;
}

}  // namespace

const char* composerResultName(ComposerResult result) {
    switch (result) {
        case ComposerResult::Sent:
            return "sent";
        case ComposerResult::Cancelled:
            return "cancelled";
        case ComposerResult::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "failed";
}

std::string mailtoAddress(const MailOptions& options) {
    return "mailto:" + recipients(options.to) + "?subject=" + urlEncode(options.subject) +
           "&body=" + urlEncode(options.body);
}

std::string smsAddress(const SmsOptions& options) {
    return "sms:" + recipients(options.to) + "?body=" + urlEncode(options.body);
}

}  // namespace platform
