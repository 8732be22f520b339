#pragma once
// Snapshots held against their reviewed references under tests/e2e/reference/.
// VALDORIA_WRITE_REFERENCES=1 writes the references instead, to be looked at
// before they are committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Frame.h"

namespace screens_test {

// Share of pixels allowed to differ beyond the channel threshold (anti-aliasing noise).
inline constexpr double kMaxDifferingShare = 0.002;

inline void expectLikeReference(const platform::Frame& shot, const std::filesystem::path& reference,
                                const std::filesystem::path& shownAs = {}) {
    if (std::getenv("VALDORIA_WRITE_REFERENCES") != nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE(shot.savePng(reference.string()));
        return;
    }
    auto expected = platform::Frame::loadPng(reference.string());
    ASSERT_TRUE(expected) << "no reference " << reference;
    auto diff = platform::compareFrames(shot, *expected);
    EXPECT_TRUE(diff.sameSize) << reference;
    if (diff.differingShare > kMaxDifferingShare) {
        const std::filesystem::path seen = shownAs.empty() ? std::filesystem::path(reference.string() + ".actual.png") : shownAs;
        if (shownAs.empty()) shot.savePng(seen.string());
        ADD_FAILURE() << "differs from " << reference << " by " << diff.differingShare << ": see " << seen;
    }
}

}  // namespace screens_test
