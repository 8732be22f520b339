// Fuzz target for push payloads: any additional data gives a payload, and a Yes button
// that opens a web page opens only an http or https address.
#include "app/PushPayload.h"
#include "platform/core/Console.h"
#include "platform/net/Url.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::setConsoleSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    nlohmann::json additional = nlohmann::json::parse(fuzz_support::text(data, size), nullptr, false);
    if (additional.is_discarded()) return 0;
    auto payload = valdoria::PushPayload::fromJson(additional);
    auto target = valdoria::pushTargetOf(payload);
    if (target && target->ref == "pushUrl" && !platform::isHttpUrl(target->itemId)) {
        fuzz_support::broken("push payload", "a web page for an address that is not http or https");
    }
    return 0;
}
