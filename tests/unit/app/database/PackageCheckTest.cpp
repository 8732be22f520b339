// The size check a package passes before anything of it is written: how far it may
// expand, and the room it must leave on the disk.
#include <gtest/gtest.h>

#include "app/database/PackageCheck.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(PackageCheck, APackageThatExpandsOutOfProportionOrFillsTheDiskIsRefused) {
    struct Case {
        const char* name;
        std::uint64_t expanded, archive, available;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"pictures that do not compress", 300 * kMiB, 290 * kMiB, 10 * kGiB, false},
        {"databases that compress tenfold", 200 * kMiB, 20 * kMiB, 10 * kGiB, false},
        {"a small package of empty pages", 8 * kMiB, 4096, 10 * kGiB, false},
        {"the 1.1 MB package that expanded to 1 GiB", kGiB, 1100 * 1000, 10 * kGiB, true},
        {"just over a hundredfold", 101 * kMiB, kMiB, 10 * kGiB, true},
        {"more than the free space", 300 * kMiB, 290 * kMiB, 200 * kMiB, true},
        {"no room left after it", 300 * kMiB, 290 * kMiB, 301 * kMiB, true},
        {"a full disk", kMiB, kMiB, 0, true},
    };
    for (const auto& c : cases) {
        auto problem = valdoria::packageCheck::sizeProblem(c.expanded, c.archive, c.available);
        EXPECT_EQ(problem.has_value(), c.refused) << c.name << ": " << problem.value_or("accepted");
    }
}

}  // namespace
