#pragma once
// The four seasonal landscapes of the first-install slideshow, upright and turned:
// "backgrounds/intro_<season>.png" and "backgrounds/intro_<season>_l.png".
#include <filesystem>
#include <string>

namespace assetgen {

bool writeIntroPictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
