#include "platform/core/Console.h"

#include <iostream>

namespace platform {

namespace {
ConsoleSink& sink() {
    // The one process-wide sink: the console is a property of the process, like stderr.
    static ConsoleSink s;
    return s;
}
}  // namespace

void consoleLog(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::cerr << line << '\n';
    }
}

ConsoleSink setConsoleSink(ConsoleSink next) {
    ConsoleSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

}  // namespace platform
