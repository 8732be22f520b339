/*
 * Pins down the URL helpers with literal inputs and results: percent-encoding, building an
 * address, reading its scheme, testing for http and taking the last path element. The tests share
 * no state, so their order is free.
 */
#include <gtest/gtest.h>

#include "platform/net/Url.h"

using namespace platform;

TEST(Url, EncodeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(urlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(urlEncode("a b&c=d/e?f#g%h+i"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h%2Bi");
    // Encoding goes byte by byte: Î is two bytes in UTF-8 and becomes %C3%8E.
    EXPECT_EQ(urlEncode("Île d'Or"), "%C3%8Ele%20d%27Or");
    EXPECT_EQ(urlEncode(std::string_view("\0\n", 2)), "%00%0A");
    EXPECT_EQ(urlEncode(""), "");
}

TEST(Url, BuildEncodesEverySegmentAndValue) {
    // A slash inside a segment becomes %2F, so Place/../x remains one segment.
    EXPECT_EQ(Url::build("https://h.example/api/", {"classes", "Place/../x"}, {{"where", "{\"a\":1}"}, {"k&", "v="}}),
              "https://h.example/api/classes/Place%2F..%2Fx?where=%7B%22a%22%3A1%7D&k%26=v%3D");
    // A base that already has a query is extended with &, not a second ?.
    EXPECT_EQ(Url::build("http://h/x?lang=fr", {}, {{"q", "a b"}}), "http://h/x?lang=fr&q=a%20b");
    EXPECT_EQ(Url::build("http://h", {"a b"}), "http://h/a%20b");
}

TEST(Url, SchemesAndTheHttpAllowList) {
    struct Case {
        const char* url;
        const char* scheme;
        bool http;
    } cases[] = {
        {"https://example.org/a", "https", true},
        {"HTTP://EXAMPLE.org", "http", true},
        {"http://user@host:8080/p?q#f", "http", true},
        {"ftp://example.org/f", "ftp", false},
        {"file:///etc/passwd", "file", false},
        {"javascript:alert(1)", "javascript", false},
        {"mailto:a@b.c", "mailto", false},
        {"http:/missing-slash", "http", false},
        {"http://", "http", false},
        {"http://:80/", "http", false},
        {"http://host/a b", "http", false},
        {"http://host/\r\nX: y", "http", false},
        {"/relative/path", "", false},
        {"1http://x", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(schemeOf(c.url), c.scheme);
        EXPECT_EQ(isHttpUrl(c.url), c.http);
    }
}

TEST(Url, LastPathElementIgnoresQueryAndFragment) {
    EXPECT_EQ(lastPathElement("https://h/packs/pack%201.zip?v=2#top"), "pack%201.zip");
    EXPECT_EQ(lastPathElement("https://h/packs/"), "");
    EXPECT_EQ(lastPathElement("https://h"), "");
    // The ? ends the path, so the slash in x=/y does not count.
    EXPECT_EQ(lastPathElement("https://h?x=/y"), "");
    EXPECT_EQ(lastPathElement("img/pin.png"), "pin.png");
}
