/*
 * Checks the easing curves against a table of expected values, and the lookup from name to curve
 * against the same rows. A curve added to the table is therefore covered by both tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Transitions.h"

using namespace platform;

namespace {

struct Row {
    std::string name;
    Easing easing;
    double at[5];  // values at t = 0, 0.25, 0.5, 0.75, 1
};

// The values follow from the formulas: inOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and inExpo at
// 0.5 is 2^(10 * (0.5 - 1)) = 0.03125. At t = 0 the plain inExpo formula would give 2^-10, yet the
// row asks for exactly 0.
const std::vector<Row> kTable = {
    {"linear", Easing::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {"inQuad", Easing::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {"outQuad", Easing::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {"inOutQuad", Easing::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {"inCubic", Easing::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {"outCubic", Easing::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {"inOutCubic", Easing::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {"inExpo", Easing::InExpo, {0, std::pow(2.0, -7.5), 0.03125, std::pow(2.0, -2.5), 1}},
    {"outExpo", Easing::OutExpo, {0, 1 - std::pow(2.0, -2.5), 0.96875, 1 - std::pow(2.0, -7.5), 1}},
    {"inOutExpo", Easing::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
};

}  // namespace

TEST(Easing, MatchesTheStandardCurvesAndEndsExactly) {
    const double ts[5] = {0, 0.25, 0.5, 0.75, 1};
    for (const auto& row : kTable) {
        for (int i = 0; i < 5; ++i) {
            // The tolerance leaves room for rounding in the powers; the ends below are compared
            // exactly.
            EXPECT_NEAR(ease(row.easing, ts[i]), row.at[i], 1e-12) << row.name << " at t=" << ts[i];
        }
        // Finished tweens must land on their values, not a hair short of them.
        EXPECT_EQ(ease(row.easing, 0.0), 0.0) << row.name;
        EXPECT_EQ(ease(row.easing, 1.0), 1.0) << row.name;
        // Progress outside [0, 1] is clamped rather than overshooting.
        EXPECT_EQ(ease(row.easing, 1.5), 1.0) << row.name;
        EXPECT_EQ(ease(row.easing, -0.5), 0.0) << row.name;
    }
}

TEST(Easing, NamesRoundTrip) {
    for (const auto& row : kTable) {
        auto e = easingByName(row.name);
        // This has to stop the test, as the next line reads the value.
        ASSERT_TRUE(e.has_value()) << row.name;
        EXPECT_EQ(*e, row.easing);
    }
    EXPECT_FALSE(easingByName("outBounce").has_value());
    EXPECT_FALSE(easingByName("").has_value());
}
