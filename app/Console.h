#pragma once
// The app's console: failures are printed here and swallowed, as the app's
// conventions ask. Tests can capture the lines.
#include <functional>
#include <string>

namespace valdoria {

void consoleLog(const std::string& line);

// Replaces where console lines go (nullptr restores stderr); returns the previous sink.
using ConsoleSink = std::function<void(const std::string&)>;
ConsoleSink setConsoleSink(ConsoleSink sink);

}  // namespace valdoria
