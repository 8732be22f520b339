#pragma once
// The command line that both hosts share.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HostOptions {
    bool headless = false;
    std::string flowFile;
    std::string documentsDir;  // the data root; empty = the host's default
    std::string device = "phone";
    bool landscape = false;
    std::string language;  // empty = from the locale
    std::optional<std::pair<double, double>> position;
    std::string contentBase;
    std::string backendUrl;
    std::string snapshotsDir = "snapshots";
    std::string platformName = "Android";
    std::string recordFile;
    std::string now;  // "YYYY-MM-DD HH:MM", the virtual clock's start (local time)
    std::string resourceDir;  // where shipped files live; empty = beside the binary
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and sets error.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error);
std::string hostUsage(const std::string& program);

}  // namespace platform
