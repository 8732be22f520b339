#pragma once
// Reads what an audio file holds without playing it.
#include <filesystem>
#include <optional>

namespace platform {

// The duration of a WAV, FLAC or Ogg file in milliseconds; nothing when the file is
// missing or not audio that can be decoded.
std::optional<double> audioFileDurationMs(const std::filesystem::path& file);

}  // namespace platform
