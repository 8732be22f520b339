// Fuzz target for the opening-date lines of the content: each line of the input, in both
// languages, gives a sentence or the empty text with its console line, and the hours and
// dates read from it never leave the line.
#include "app/libs/dateLib.h"
#include "platform/core/Console.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static platform::VirtualClock clock;
    static int consoleLines = 0;
    static const bool quiet = [] {
        platform::setConsoleSink([](const std::string&) { ++consoleLines; });
        return true;
    }();
    (void)quiet;
    std::string_view input = fuzz_support::text(data, size);
    for (const valdoria::LanguageTable* table : {&valdoria::englishTable(), &valdoria::frenchTable()}) {
        valdoria::DateLib dates(clock, [table] { return table; });
        std::string_view rest = input;
        while (true) {
            std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            const int before = consoleLines;
            std::string sentence = dates.openDateToString(line);
            if (sentence.empty() != (consoleLines != before)) {
                fuzz_support::broken("opening dates", "a sentence and the error line together, or neither");
            }
            (void)valdoria::DateLib::readableHours(line, table);
            (void)dates.getFormatedDate(line, line.size() % 2 == 0);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }
    return 0;
}
