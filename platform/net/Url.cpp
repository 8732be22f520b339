/*
 * Puts addresses together from a base, path segments and query pairs, and reads existing ones by
 * scanning their text. The reading half rests on schemeOf: pathStart measures the scheme with it,
 * and isHttpUrl and lastPathElement find the end of the host through pathStart. Nothing is kept
 * between calls.
 */
#include "platform/net/Url.h"

#include <cctype>

namespace platform {

namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Where the path starts: after "scheme://authority", or at 0 for text without one.
size_t pathStart(std::string_view url) {
    size_t scheme = schemeOf(url).size();
    if (scheme == 0 || url.substr(scheme + 1, 2) != "//") return 0;
    size_t end = url.find_first_of("/?#", scheme + 3);
    return end == std::string_view::npos ? url.size() : end;
}

}  // namespace

std::string urlEncode(std::string_view component) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(component.size());
    for (unsigned char c : component) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The unsigned byte keeps both indices within 0 to 15: 0xC3 becomes "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string Url::build(std::string_view base, const std::vector<std::string>& pathSegments, const Query& query) {
    std::string out(base);
    if (!pathSegments.empty()) {
        while (!out.empty() && out.back() == '/') out.pop_back();
        for (const auto& segment : pathSegments) {
            out += '/';
            out += urlEncode(segment);
        }
    }
    char separator = out.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        out += separator;
        out += urlEncode(key);
        out += '=';
        out += urlEncode(value);
        separator = '&';
    }
    return out;
}

std::string schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme;
    for (unsigned char c : url.substr(0, colon)) {
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool isHttpUrl(std::string_view url) {
    std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    if (url.substr(scheme.size() + 1, 2) != "//") return false;
    std::string_view authority = url.substr(scheme.size() + 3, pathStart(url) - scheme.size() - 3);
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

std::string lastPathElement(std::string_view url) {
    std::string_view path = url.substr(pathStart(url));
    path = path.substr(0, path.find_first_of("?#"));
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace platform
