#pragma once
// The offline map's own pictures and the native map's numbered markers: the plain
// and numbered pins (27 x 32, their point at the bottom middle), the two zoom
// buttons (40 x 40) and the you-are-here dot (28 x 28), each with its "@2x" twin.
#include <filesystem>
#include <string>

namespace assetgen {

// Pins carry numbers 1 to this (lists of fewer than 32 items are numbered).
inline constexpr int kNumberedPins = 31;

bool writeMapPictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
