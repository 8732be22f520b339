#pragma once
// Fills the folder of one content package in one language: its databases and its
// pictures, at the paths the app reads them from once the zip is unpacked into
// its documents folder.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

// names receives every file written, relative to folder, '/'-separated and sorted.
bool writePackage(const World& world, const std::string& language, const std::string& package,
                  const std::filesystem::path& folder, std::vector<std::string>* names, std::string* error);

// The remote pictures of places and events, into folder.
bool writeItemPictures(const World& world, const std::filesystem::path& folder,
                       std::vector<std::string>* names, std::string* error);

}  // namespace valdoria::contentgen
