/*
 * Turns the argument list into a HostOptions, or into an error message that names the bad
 * argument. Parsing is one pass from left to right: flags set a bool, while the other options
 * consume the argument after them through a small helper. Values with a fixed form (device,
 * language, position, start time) are checked here, so the code that builds the host need not test
 * them again. The first bad argument ends the parse; paths and URLs are stored as given.
 */
#include "platform/host/HostOptions.h"

#include <cstdlib>
#include <sstream>

#include "platform/core/Clock.h"

namespace platform {

namespace {

// Both halves must be numbers in full and within range. In "48.85,2.35" the first comma gives
// 48.85 and 2.35; in "1,2,3" the second half is "2,3", where strtod stops at the comma and the
// text is refused. On false, out may already hold a partial result.
bool parsePosition(const std::string& text, std::pair<double, double>& out) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    std::string lat = text.substr(0, comma), lon = text.substr(comma + 1);
    out.first = std::strtod(lat.c_str(), &end);
    // For an empty half strtod leaves end on the terminator, which looks like a full parse, so
    // emptiness is tested as well.
    if (lat.empty() || *end) return false;
    out.second = std::strtod(lon.c_str(), &end);
    if (lon.empty() || *end) return false;
    return out.first >= -90 && out.first <= 90 && out.second >= -180 && out.second <= 180;
}

}  // namespace

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions o;
    // Index 0 is the program's name. An option given twice keeps its last value.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop goes on with the next option. The reference a stays
        // bound to the option itself, so the message names it. A value may begin with a dash, as
        // in --position -33.9,151.2.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--landscape") {
            o.landscape = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line is still an error.
            o.help = true;
        } else if (a == "--flow") {
            if (!value(o.flowFile)) return std::nullopt;
        } else if (a == "--documents") {
            if (!value(o.documentsDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resourceDir)) return std::nullopt;
        } else if (a == "--device") {
            if (!value(o.device)) return std::nullopt;
            if (o.device != "phone" && o.device != "tablet" && o.device != "tabletLow") {
                error = "--device takes phone, tablet or tabletLow, not " + o.device;
                return std::nullopt;
            }
        } else if (a == "--lang") {
            if (!value(o.language)) return std::nullopt;
            if (o.language != "fr" && o.language != "en") {
                error = "--lang takes fr or en, not " + o.language;
                return std::nullopt;
            }
        } else if (a == "--position") {
            if (!value(v)) return std::nullopt;
            std::pair<double, double> p;
            if (!parsePosition(v, p)) {
                error = "--position takes LAT,LON in degrees, not " + v;
                return std::nullopt;
            }
            o.position = p;
        } else if (a == "--content-base") {
            if (!value(o.contentBase)) return std::nullopt;
        } else if (a == "--backend-url") {
            if (!value(o.backendUrl)) return std::nullopt;
        } else if (a == "--snapshots") {
            if (!value(o.snapshotsDir)) return std::nullopt;
        } else if (a == "--platform") {
            if (!value(o.platformName)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--now") {
            if (!value(o.now)) return std::nullopt;
            // t only proves that the text parses; runHost converts o.now again when it needs the
            // time.
            WallTime t;
            if (!parseLocalTime(o.now.c_str(), t)) {
                error = "--now takes \"YYYY-MM-DD HH:MM\", not " + o.now;
                return std::nullopt;
            }
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    return o;
}

// Written by hand: an option added to parseHostOptions needs its line here as well.
std::string hostUsage(const std::string& program) {
    std::ostringstream s;
    s << "usage: " << program << " [options]\n"
      << "  --headless              run without a window (virtual clock)\n"
      << "  --flow FILE             run the steps of a flow file, then exit\n"
      << "  --documents DIR         data root (documents, tmp and caches folders)\n"
      << "  --resources DIR         folder of the shipped files\n"
      << "  --device phone|tablet|tabletLow\n"
      << "  --landscape             start turned\n"
      << "  --lang fr|en            device language (default: from the locale)\n"
      << "  --position LAT,LON      a fixed location fix\n"
      << "  --content-base URL      address of the content server\n"
      << "  --backend-url URL       address of the backend (up to its mount path)\n"
      << "  --snapshots DIR         where flow snapshots are written (default ./snapshots)\n"
      << "  --platform NAME         platform to play: Android, iPhone OS, Win, Mac OS X\n"
      << "  --record FILE           write every call to a stand-in as a JSON line\n"
      << "  --now \"YYYY-MM-DD HH:MM\" start of the virtual clock (local time)\n"
      << "  --help\n";
    return s.str();
}

}  // namespace platform
