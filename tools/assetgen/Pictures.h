#pragma once
// The single pictures that screens name by file: the scroll-bar sheet, the hotel
// star ratings and the accessibility icons, each with its "@2x" twin.
#include <filesystem>
#include <string>

namespace assetgen {

bool writePictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
