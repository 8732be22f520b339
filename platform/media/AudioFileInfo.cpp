#include "platform/media/AudioFileInfo.h"

#include <sndfile.h>

namespace platform {

std::optional<double> audioFileDurationMs(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    sf_close(sf);
    if (info.samplerate <= 0 || info.frames < 0) return std::nullopt;
    return static_cast<double>(info.frames) * 1000.0 / info.samplerate;
}

}  // namespace platform
