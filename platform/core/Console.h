#pragma once
// The process console, as a phone platform's print: a line goes to stderr, or to
// the sink a test put in its place to read what was printed.
#include <functional>
#include <string>

namespace platform {

void consoleLog(const std::string& line);

// Replaces where console lines go (nullptr restores stderr); returns the previous sink.
using ConsoleSink = std::function<void(const std::string&)>;
ConsoleSink setConsoleSink(ConsoleSink sink);

}  // namespace platform
