#pragma once
// What the app hands to the phone's mail and SMS composers, and how the user left them.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a composer was closed: the message went out, the user closed it without
// sending, or the device could not send it.
enum class ComposerResult { Sent, Cancelled, Failed };
// "sent", "cancelled", "failed".
const char* composerResultName(ComposerResult result);

struct MailOptions {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool isBodyHtml = false;
    std::vector<std::string> attachments;  // file paths
    // Called once the composer is closed, at a later turn of the event loop.
    std::function<void(ComposerResult)> onComplete;
};

struct SmsOptions {
    std::vector<std::string> to;
    std::string body;
    std::function<void(ComposerResult)> onComplete;
};

// The address a composer is opened with on a device that hands it to its mail or
// messaging application: every recipient, the subject and the body percent-encoded,
// so no text of the message can change what is opened.
std::string mailtoAddress(const MailOptions& options);
std::string smsAddress(const SmsOptions& options);

}  // namespace platform
