/*
 * Maps each touch phase to a string literal, so the returned view never dangles.
 */
#include "platform/display/Touch.h"

namespace platform {

std::string_view touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only by a value cast from outside the enum.
    return "";
}

}  // namespace platform
