#pragma once
// Stands in until the content update module is built: start-up only asks whether
// the installed content is usable, which the stand-in judges by the place
// database being in the documents folder.
#include <filesystem>
#include <system_error>

#include "platform/storage/Folders.h"

namespace valdoria {

class UpdateApp {
public:
    static constexpr int kContentMissing = -1;
    static constexpr int kContentUsable = 0;
    static constexpr const char* kPlaceDatabase = "data.db";

    explicit UpdateApp(const platform::Folders& folders) : folders_(folders) {}

    // -1 when the installed content is missing, any other value when it is usable.
    int validateDBIntegrity() const {
        std::error_code ec;
        return std::filesystem::is_regular_file(folders_.documents / kPlaceDatabase, ec) ? kContentUsable
                                                                                          : kContentMissing;
    }

private:
    const platform::Folders& folders_;
};

}  // namespace valdoria
