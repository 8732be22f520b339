#pragma once
// A small seeded generator (splitmix64) whose sequence is fixed by this file alone:
// the standard library's distributions may differ between versions, and the content
// must come out byte for byte the same for a seed.
#include <cstdint>
#include <string>
#include <vector>

namespace valdoria::contentgen {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    int between(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // A fraction in [0, 1) with 53 random bits.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double probability) { return unit() < probability; }

    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    // count distinct entries of items, in the order they come in items.
    template <class T>
    std::vector<T> sample(const std::vector<T>& items, int count) {
        std::vector<T> out;
        int left = static_cast<int>(items.size());
        for (const auto& item : items) {
            if (count <= 0) break;
            if (between(1, left) <= count) {
                out.push_back(item);
                --count;
            }
            --left;
        }
        return out;
    }

    // An independent stream for one part of the content, so that changing how many
    // numbers one part draws does not shift every other part.
    Random fork(const std::string& part) const {
        std::uint64_t h = state_ ^ 0xCBF29CE484222325ull;
        for (unsigned char c : part) h = (h ^ c) * 0x100000001B3ull;
        return Random(h);
    }

private:
    std::uint64_t state_;
};

}  // namespace valdoria::contentgen
