#pragma once
// What the fuzz targets share: a work folder of their own for the run (removed at
// exit), the input as text, and the one way a target reports a broken property, an
// abort with a line that says which.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_support {

[[noreturn]] inline void broken(const char* target, const std::string& what) {
    std::fprintf(stderr, "%s fuzz: %s\n", target, what.c_str());
    std::abort();
}

inline std::string_view text(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder for the whole run, made on first use and removed at exit.
inline const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "valdoria-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) broken("work", "cannot make a work folder");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace fuzz_support
