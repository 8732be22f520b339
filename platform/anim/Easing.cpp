/*
 * Turns the linear progress of a tween into eased progress, and finds a curve by its name.
 * Transitions scales the result by the distance from start to end value, so the curves must give 0
 * at 0 and 1 at 1. The InOut curves join two halves that meet at 0.5.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/anim/Transitions.h"

namespace platform {

namespace {

// The exponential curves are 2^(10 (t - 1)) and its mirror; they are pinned to
// exactly 0 and 1 at the ends so that a finished tween lands on its values.
constexpr double kExpoSteepness = 10;

// Unpinned, the formula gives 2^-10, about 0.001, at t = 0, and outExpo would end as far short of
// 1.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2.0, kExpoSteepness * (t - 1)); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2.0, -kExpoSteepness * t); }

}  // namespace

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            // Both halves give 0.5 in the middle; t = 0.75 gives -1 + 2.5 * 0.75 = 0.875.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Easing::InOutCubic: {
            if (t < 0.5) return 4 * t * t * t;
            // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of
            // 0.9375.
            double u = 2 * t - 2;
            return 0.5 * u * u * u + 1;
        }
        case Easing::InExpo:
            return inExpo(t);
        case Easing::OutExpo:
            return outExpo(t);
        case Easing::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5 ? 0.5 * inExpo(2 * t) : 0.5 + 0.5 * outExpo(2 * t - 1);
    }
    return t;
}

// The match is exact, including case; an unknown name gives nullopt, which leaves the fallback to
// the caller.
std::optional<Easing> easingByName(const std::string& name) {
    static constexpr std::array<std::pair<const char*, Easing>, 10> kNames{{
        {"linear", Easing::Linear},
        {"inQuad", Easing::InQuad},
        {"outQuad", Easing::OutQuad},
        {"inOutQuad", Easing::InOutQuad},
        {"inCubic", Easing::InCubic},
        {"outCubic", Easing::OutCubic},
        {"inOutCubic", Easing::InOutCubic},
        {"inExpo", Easing::InExpo},
        {"outExpo", Easing::OutExpo},
        {"inOutExpo", Easing::InOutExpo},
    }};
    for (auto& [n, e] : kNames) {
        if (name == n) return e;
    }
    return std::nullopt;
}

}  // namespace platform
