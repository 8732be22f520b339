#include "platform/media/AudioFileInfo.h"

#include <sndfile.h>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

// libsndfile's functions, opened when the first sound is measured: it brings the
// codec libraries of every format it reads, which a start without sound never needs.
struct SndfileFunctions {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_close) close = nullptr;
    bool ok = false;
};

const SndfileFunctions& sndfile() {
    static const SndfileFunctions functions = [] {
        static SharedLibrary library(VALDORIA_SNDFILE_SONAME);
        SndfileFunctions f;
        f.ok = library.bind(f.open, "sf_open") && library.bind(f.close, "sf_close");
        return f;
    }();
    return functions;
}

}  // namespace

std::optional<double> audioFileDurationMs(const std::filesystem::path& file) {
    const SndfileFunctions& sf = sndfile();
    if (!sf.ok) return std::nullopt;
    SF_INFO info{};
    SNDFILE* handle = sf.open(file.c_str(), SFM_READ, &info);
    if (!handle) return std::nullopt;
    sf.close(handle);
    if (info.samplerate <= 0 || info.frames < 0) return std::nullopt;
    return static_cast<double>(info.frames) * 1000.0 / info.samplerate;
}

}  // namespace platform
