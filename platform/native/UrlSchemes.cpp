/*
 * Decides from the text alone whether an address may be opened outside the app. The scheme is cut
 * out and lowered first, then the rest of the address is checked by that scheme's rule, and last
 * the scheme is looked up in a fixed list.
 */
#include "platform/native/UrlSchemes.h"

#include "platform/net/Url.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {

constexpr std::array<std::string_view, 7> kOutsideSchemes{"http", "https", "tel", "mailto", "sms", "geo", "maps"};

bool hasOnlyPrintable(std::string_view url) {
    return std::none_of(url.begin(), url.end(), [](char c) {
        // The cast keeps bytes from 0x80 up out of the control range where char is signed, so
        // non-ASCII text passes.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Web addresses follow the network layer's rule (a host after "//", so the
// web view and the downloads agree); the other schemes need only something
// after the colon.
bool hasBody(std::string_view url, const std::string& scheme) {
    if (scheme == "http" || scheme == "https") return isHttpUrl(url);
    // The 1 stands for the colon: "tel:" has 4 characters, not more than 3 + 1, and fails; "tel:5"
    // passes.
    return url.size() > scheme.size() + 1;
}

}  // namespace

std::optional<std::string> urlScheme(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // Digits and signs count only after the first letter, so "1a:x" has no scheme, while
        // "A1:x" gives "a1".
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

bool isOpenableOutside(std::string_view url) {
    auto scheme = urlScheme(url);
    if (!scheme || !hasBody(url, *scheme) || !hasOnlyPrintable(url)) return false;
    return std::find(kOutsideSchemes.begin(), kOutsideSchemes.end(), *scheme) != kOutsideSchemes.end();
}

bool isWebUrl(std::string_view url) { return isHttpUrl(url); }

}  // namespace platform
