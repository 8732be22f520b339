#pragma once
// Building and reading web addresses. Every value that goes into an address is
// percent-encoded here, so no caller glues raw text into a URL.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Percent-encodes everything but RFC 3986's unreserved characters (letters, digits, "-._~").
std::string urlEncode(std::string_view component);

struct Url {
    using Query = std::vector<std::pair<std::string, std::string>>;

    // base ("https://host/api") + "/" + each encoded segment + "?" + encoded key=value pairs.
    // A base that already has a query gets the pairs after "&".
    static std::string build(std::string_view base, const std::vector<std::string>& pathSegments,
                             const Query& query = {});
};

// The scheme in lower case ("https"), or "" when the text has none.
std::string schemeOf(std::string_view url);

// True for http and https addresses with a host, and without spaces or control characters.
bool isHttpUrl(std::string_view url);

// The last path element ("b.zip" for "https://h/a/b.zip?v=2"), as written: it is not
// decoded, and a caller that names a file after it still checks it with isPlainFileName.
std::string lastPathElement(std::string_view url);

}  // namespace platform
