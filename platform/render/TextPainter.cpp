#include <pango/pangocairo.h>

#include "platform/render/Painters.h"
#include "platform/render/PangoTextEngine.h"

namespace platform {

void paintText(cairo_t* cr, const Text& text, PangoTextEngine& engine, double alpha) {
    if (text.text().empty() || text.fontSize() <= 0) return;
    // The box is the one Text::localBounds gives (wrap width or measured width,
    // anchored); the layout places its lines inside it by the alignment.
    Bounds box = text.localBounds();
    if (!setPaintSource(cr, text.fill, box, alpha)) return;
    const auto& laid = engine.lay(text.text(), text.font(), text.fontSize(), text.wrapWidth(), text.align());
    cairo_move_to(cr, box.xMin - laid.offsetX, box.yMin);
    pango_cairo_show_layout(cr, laid.layout.get());
    cairo_new_path(cr);
}

}  // namespace platform
