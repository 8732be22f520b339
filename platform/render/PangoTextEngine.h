#pragma once
// Measures and lays out texts with pango over the bundled fonts. The renderer
// draws the very layouts that were measured, so a text's box and its pixels
// always agree; layouts are kept in a bounded cache because the same texts are
// drawn frame after frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Text.h"
#include "platform/render/LruCache.h"

struct _PangoContext;
struct _PangoLayout;

namespace platform {

class PangoTextEngine : public TextEngine {
public:
    // Registers the bundled fonts when that has not been done yet. When they are
    // missing the engine still works with the machine's fonts (sizes then differ).
    PangoTextEngine();
    ~PangoTextEngine() override;
    PangoTextEngine(const PangoTextEngine&) = delete;
    PangoTextEngine& operator=(const PangoTextEngine&) = delete;

    Size measure(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                 TextAlign align) override;

    struct LayoutDeleter {
        void operator()(_PangoLayout* layout) const;
    };
    // A laid-out text in content units. Lines are placed inside [0, wrapWidth]
    // by the alignment when wrapping; without wrapping, drawing at -offsetX puts
    // the widest line's left edge at 0.
    struct Laid {
        std::unique_ptr<_PangoLayout, LayoutDeleter> layout;
        Size size;
        double offsetX = 0;
        // What the glyphs cover, relative to the layout's origin.
        Bounds ink;
        // Tells this layout from any other the engine made, even after eviction
        // (the renderer keys cached pixels by it).
        uint64_t serial = 0;
    };
    // The layout for these settings, from the cache when it was made before. The
    // reference stays valid until the next call that lays out another text.
    const Laid& lay(const std::string& text, const std::string& font, double fontSize, double wrapWidth,
                    TextAlign align);

    bool usesBundledFonts() const { return bundled_; }
    size_t cachedLayouts() const { return cache_.size(); }

    // Enough for every text of a few screens; a layout costs a few kilobytes.
    static constexpr size_t kLayoutCacheCapacity = 512;
    // Smaller sizes are drawn at this one: pango cannot lay out a zero-size font.
    static constexpr double kMinFontSize = 0.5;

private:
    struct Key {
        std::string text, font;
        double fontSize, wrapWidth;
        TextAlign align;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    Laid layOut(const Key& key) const;

    _PangoContext* context_ = nullptr;
    bool bundled_ = false;
    uint64_t nextSerial_ = 1;
    LruCache<Key, Laid, KeyHash> cache_{kLayoutCacheCapacity};
};

}  // namespace platform
