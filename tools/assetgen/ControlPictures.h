#pragma once
// The small white pictures of screen controls, each with its "@2x" twin, most of
// them tinted by the app: the carousel's page bullet (drawn as it is), the web page's navigation arrow and loading
// ring, and the two looks of a radio row.
#include <filesystem>
#include <string>

namespace assetgen {

bool writeControlPictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
