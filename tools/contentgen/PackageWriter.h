#pragma once
// Fills the folder of one content package in one language: its databases and its
// pictures, at the paths the app reads them from once the zip is unpacked into
// its documents folder.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentgen/Pictures.h"
#include "tools/contentgen/World.h"

namespace valdoria::contentgen {

// The pictures of the data package that the home screen draws texts over: the dark
// scheme's backdrop behind the tiles, and the headers behind the app's name.
struct FramePicture {
    const char* name;
    PictureStyle style;
    int width, height, palette;
};
inline constexpr FramePicture kBackdropPicture{"app/whatToDo.jpg", PictureStyle::Backdrop, 360, 540, 4};
inline constexpr FramePicture kHeaderPictures[] = {{"app/home.jpg", PictureStyle::Header, 720, 450, 0},
                                                   {"app/home_l.jpg", PictureStyle::Header, 1440, 380, 0}};

// What a picture of the territory of worldSeed is drawn from.
PictureSpec pictureSpecOf(const FramePicture& picture, std::uint64_t worldSeed);

// names receives every file written, relative to folder, '/'-separated and sorted.
bool writePackage(const World& world, const std::string& language, const std::string& package,
                  const std::filesystem::path& folder, std::vector<std::string>* names, std::string* error);

// The remote pictures of places and events, into folder.
bool writeItemPictures(const World& world, const std::filesystem::path& folder,
                       std::vector<std::string>* names, std::string* error);

}  // namespace valdoria::contentgen
