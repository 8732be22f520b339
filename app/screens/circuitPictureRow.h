#pragma once
// The large picture rows of the circuit screens (the catalogue's circuits, the player's
// stops): a framed band that the first picture to load covers, the distance from the
// user in a badge at the band's lower right while there is a fix, and the name under
// the band, upper-cased and cut to the row. Each screen adds its own lines under it.
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Container;
class Group;
class Image;
class Text;
}  // namespace platform

namespace valdoria {

class Guide;

struct PictureRowSpec {
    double width = 0, height = 0;
    // The row's height below the band, for the name and the screen's own lines (unscaled).
    double textRoom = 50;
    // Documents-relative files tried in order; the first that loads covers the band.
    std::vector<std::string> pictures;
    std::optional<double> lat, lon;
    std::string name;
};

struct PictureRow {
    platform::Container* band = nullptr;
    double bandWidth = 0, bandHeight = 0;
    platform::Image* picture = nullptr;  // none loaded
    platform::Text* name = nullptr;
    std::string distance;                // empty without a fix or a position
};

PictureRow buildPictureRow(Guide& guide, platform::Group& row, const PictureRowSpec& spec);

}  // namespace valdoria
