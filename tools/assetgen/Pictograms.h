#pragma once
// The artwork of every sheet frame, by frame name: one drawing script each (see
// PathScript.h). A frame name means the same thing on every sheet that has it
// ("all", "terroirSaveurs", "shareEmail"...), so it is drawn the same everywhere.
#include <string_view>

namespace assetgen {

// The script of a frame, or an empty view when no pictogram is written for it.
std::string_view pictogramFor(std::string_view frameName);

}  // namespace assetgen
