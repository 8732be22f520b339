/*
 * Checks two parsers, one for flow scripts and one for command-line options. Both return an empty
 * result on failure and put the reason in the string passed to them, so the tests look at the
 * result before using its contents. Nothing is carried out here; only the parsed values are
 * examined.
 */
#include <gtest/gtest.h>

#include "platform/host/Flow.h"
#include "platform/host/HostOptions.h"

using namespace platform;

TEST(FlowParse, ReadsStepsQuotesAndComments) {
    std::string error;
    auto steps = parseFlow(
        "# a comment\n"
        "\n"
        "tap \"Say \\\"hi\\\"\"\n"
        "  drag 1 2 3 4 500   \n"
        "type \"two\\nlines\"\n"
        "position none\n"
        "push {\"goPoi\": \"12\", \"boxTitle\": \"T\"}\n"
        "waitFor \"Home\" 5000\n",
        error);
    ASSERT_TRUE(steps) << error;
    // Eight lines go in, and the comment and the blank one yield no step.
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ((*steps)[0].verb, "tap");
    EXPECT_EQ((*steps)[0].args[0], "Say \"hi\"");
    // Skipped lines still count, so the number matches what an editor shows for the script.
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_EQ((*steps)[1].args.size(), 5u);
    EXPECT_EQ((*steps)[2].args[0], "two\nlines");
    // The rest of a push line is kept whole, with its spaces and quotes, instead of being split
    // into words.
    EXPECT_EQ((*steps)[4].args[0], "{\"goPoi\": \"12\", \"boxTitle\": \"T\"}");
    // Numbers stay text at this stage.
    EXPECT_EQ((*steps)[5].args, (std::vector<std::string>{"Home", "5000"}));
}

TEST(FlowParse, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"idle\nfly away\n", "line 2: unknown step 'fly'"},
        {"tap \"open\n", "line 1: unclosed quote"},
        {"drag 1 2 3\n", "line 1: 'drag' takes 5 argument(s)"},
        {"idle\n\nback now\n", "line 3: 'back' takes 0 argument(s)"},
        {"push {not json}\n", "line 1: push takes a JSON object"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseFlow(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostOptions, ParsesEveryFlagAndRefusesBadValues) {
    std::string error;
    // The first entry is the program name and is not read as an option.
    auto o = parseHostOptions({"valdoria", "--headless", "--device", "tablet", "--landscape", "--lang", "fr",
                               "--position", "45.99,-73.27", "--now", "2026-03-08 01:30", "--platform",
                               "iPhone OS", "--record", "r.jsonl", "--content-base", "http://127.0.0.1:8080"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->device, "tablet");
    EXPECT_TRUE(o->landscape);
    EXPECT_EQ(o->language, "fr");
    ASSERT_TRUE(o->position);
    EXPECT_DOUBLE_EQ(o->position->second, -73.27);
    EXPECT_EQ(o->platformName, "iPhone OS");

    // Each list has one thing wrong: an unsupported language, an unknown device, a latitude above
    // 90, a missing longitude, text that is no date, a flag without its value, and an unknown
    // flag. The first list spells out its type so that the type of the whole set can be deduced.
    for (std::vector<std::string> bad : {std::vector<std::string>{"v", "--lang", "de"},
                                         {"v", "--device", "watch"},
                                         {"v", "--position", "91,0"},
                                         {"v", "--position", "45"},
                                         {"v", "--now", "tomorrow"},
                                         {"v", "--flow"},
                                         {"v", "--fast"}}) {
        EXPECT_FALSE(parseHostOptions(bad, error)) << bad[1];
        EXPECT_FALSE(error.empty());
    }
}
