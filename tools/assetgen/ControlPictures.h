#pragma once
// The small white pictures of screen controls, each with its "@2x" twin, most of
// them tinted by the app: the carousel's page bullet (drawn as it is), the web page's navigation arrow and loading
// ring, the two looks of a radio row and of a tick box, and the arrow of an empty list.
#include <filesystem>
#include <string>

namespace assetgen {

bool writeControlPictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
