#pragma once
// The single pictures that screens name by file: the scroll-bar sheet, the hotel
// star ratings, the accessibility icons and the two distance slider sheets, each
// with its "@2x" twin.
#include <filesystem>
#include <string>

namespace assetgen {

bool writePictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
