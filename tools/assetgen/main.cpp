// assetgen: draws the app's shipped pictures at build time.
//   assetgen --out DIR        the icon sheets, their "@2x" twins, the single pictures and
//                             the maps' pins and buttons (the tiles are maptiles' work),
//                             laid out under DIR as the app's resource folder
//   assetgen --review DIR     one review picture per sheet (every frame named and numbered)
// A stamp file is written last, so the build reruns the tool until every picture is in.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/icons/sheetCatalog.h"
#include "tools/assetgen/ControlPictures.h"
#include "tools/assetgen/GuidancePictures.h"
#include "tools/assetgen/IntroPictures.h"
#include "tools/assetgen/MapPictures.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/SheetPainter.h"
#include "tools/assetgen/WaitingPictures.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out, review;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--out") out = argv[i + 1];
        else if (flag == "--review") review = argv[i + 1];
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (out.empty() && review.empty()) {
        std::cerr << "usage: assetgen [--out DIR] [--review DIR]\n";
        return 2;
    }
    std::string error;
    if (!out.empty()) {
        for (const auto& sheet : valdoria::iconSheetCatalog()) {
            for (bool twin : {false, true}) {
                if (!assetgen::writeSheet(sheet, twin, out, error)) {
                    std::cerr << "assetgen: " << error << "\n";
                    return 1;
                }
            }
        }
        if (!assetgen::writePictures(out, error) || !assetgen::writeWaitingPictures(out, error) ||
            !assetgen::writeControlPictures(out, error) || !assetgen::writeIntroPictures(out, error) ||
            !assetgen::writeMapPictures(out, error) ||
            !assetgen::writeGuidancePictures(out, error)) {
            std::cerr << "assetgen: " << error << "\n";
            return 1;
        }
        std::ofstream(out / "icons" / ".assetgen-stamp") << "drawn\n";
    }
    if (!review.empty()) {
        for (const auto& sheet : valdoria::iconSheetCatalog()) {
            fs::path file = review / (fs::path(sheet.file).stem().string() + ".png");
            if (!assetgen::writeSheetReview(sheet, file, error)) {
                std::cerr << "assetgen: " << error << "\n";
                return 1;
            }
        }
    }
    return 0;
}
