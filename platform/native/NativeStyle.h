#pragma once
// How the stand-ins of native views look: plain, system-like, and alike on
// every host so that snapshots stay stable.
#include "platform/display/Geometry.h"

namespace platform::native_style {

inline constexpr Color kPanel{0.96, 0.96, 0.96, 1};
inline constexpr Color kFieldBackground{1, 1, 1, 1};
inline constexpr Color kBorder{0.6, 0.6, 0.6, 1};
inline constexpr Color kText{0.1, 0.1, 0.1, 1};
inline constexpr Color kPlaceholder{0.6, 0.6, 0.6, 1};
inline constexpr Color kAccent{0.1, 0.45, 0.85, 1};
inline constexpr Color kDim{0, 0, 0, 0.45};
inline constexpr Color kMapLand{0.87, 0.91, 0.84, 1};
inline constexpr Color kPin{0.85, 0.2, 0.2, 1};
inline constexpr Color kPinBorder{1, 1, 1, 1};

inline constexpr const char* kFont = "Roboto";
inline constexpr const char* kBoldFont = "Roboto Medium";
inline constexpr double kBorderWidth = 1;
inline constexpr double kTextPadding = 6;

}  // namespace platform::native_style
