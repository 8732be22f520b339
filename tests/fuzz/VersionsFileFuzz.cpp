// Fuzz target for the versions file: whatever the server sends, it is either refused or
// gives a package address that is a web address, and reading its stamps never throws.
#include "app/database/DbVersions.h"
#include "app/database/updateApp.h"
#include "platform/net/Url.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    auto versions = valdoria::parseDbVersions(fuzz_support::text(data, size));
    if (!versions) return 0;
    if (!platform::isHttpUrl(versions->path)) fuzz_support::broken("versions file", "a package base that is no web address");
    for (const auto& name : valdoria::UpdateApp::dbTable) {
        (void)versions->stamp(name);
        for (const char* language : {"fr", "en"}) {
            if (!platform::isHttpUrl(versions->packageUrl(language, name))) {
                fuzz_support::broken("versions file", "a package address that is no web address");
            }
        }
    }
    return 0;
}
