#pragma once
// The one place that says which addresses may leave the app: a phone hands
// these schemes to its browser, dialer, mail, SMS or map apps.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The scheme in lower case ("https" of "HTTPS://x"), or nothing when the text
// does not start with one (letters, then letters, digits, '+', '-' or '.', then ':').
std::optional<std::string> urlScheme(std::string_view url);

// http, https, tel, mailto, sms, geo or maps, something after the colon (a host
// after "//" for web addresses), and no spaces or control characters anywhere.
bool isOpenableOutside(std::string_view url);

// http or https, as the web view shows them.
bool isWebUrl(std::string_view url);

}  // namespace platform
