#include <pango/pangocairo.h>

#include "platform/render/MaskCache.h"
#include "platform/render/Painters.h"
#include "platform/render/PangoTextEngine.h"

namespace platform {

void paintText(PaintContext& pc, const Text& text, double alpha) {
    if (text.text().empty() || text.fontSize() <= 0) return;
    // The box is the one Text::localBounds gives (wrap width or measured width,
    // anchored); the layout places its lines inside it by the alignment.
    Bounds box = text.localBounds();
    cairo_t* cr = pc.cr;
    if (!setPaintSource(cr, text.fill, box, alpha)) return;
    const auto& laid = pc.text.lay(text.text(), text.font(), text.fontSize(), text.wrapWidth(), text.align());
    PangoLayout* layout = laid.layout.get();
    double ox = box.xMin - laid.offsetX, oy = box.yMin;
    Bounds ink{laid.ink.xMin + ox, laid.ink.yMin + oy, laid.ink.xMax + ox, laid.ink.yMax + oy};
    if (ink.empty()) return;  // only spaces

    // A paragraph is composited as one cached mask rather than glyph by glyph.
    MaskKey key;
    key.part = MaskKey::Part::Text;
    key.layoutSerial = laid.serial;
    key.shape[0] = ox;
    key.shape[1] = oy;
    bool masked = pc.masks.paintThroughMask(cr, key, ink, [&](cairo_t* mc) {
        cairo_move_to(mc, ox, oy);
        pango_cairo_show_layout(mc, layout);
    });
    if (!masked) {
        cairo_move_to(cr, ox, oy);
        pango_cairo_show_layout(cr, layout);
        cairo_new_path(cr);
    }
}

}  // namespace platform
