#pragma once
// The pictures of the weather screen and the circuit player, each with its "@2x"
// twin: the nine daytime weather icons at their own sizes, the compass arrow, the
// audio slider's sheets of both schemes, the bottom-bar icons of the circuit
// screens and the carousel's page bullet. All white but the slider sheets (whose
// track is drawn in each scheme's colours), so that the app tints them.
#include <filesystem>
#include <string>

namespace assetgen {

bool writeGuidancePictures(const std::filesystem::path& root, std::string& error);

}  // namespace assetgen
