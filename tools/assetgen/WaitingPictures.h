#pragma once
// The pictures shown while something is on its way: the hour-glass spinner and the
// placeholder of a remote picture, each with its "@2x" twin. Both are white, so
// that the app tints them to the colour scheme.
#include <filesystem>
#include <string>

namespace assetgen {

bool writeWaitingPictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
