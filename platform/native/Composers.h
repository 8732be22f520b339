#pragma once
// What the app hands to the phone's mail and SMS composers.
#include <string>
#include <vector>

namespace platform {

struct MailOptions {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool isBodyHtml = false;
    std::vector<std::string> attachments;  // file paths
};

struct SmsOptions {
    std::vector<std::string> to;
    std::string body;
};

}  // namespace platform
