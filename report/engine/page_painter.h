#pragma once
// Draws produced pages: one routine for the preview, the printer and PDF files. The painter's
// state (font, clip) changes only where the next item needs another one, so a PDF holds one
// font and clip setting per run of texts that share them, not one per text.

#include <vector>

#include "display_list.h"
#include "text_metrics.h"

class QPainter;
class QPagedPaintDevice;

namespace report {

class PagePainter {
public:
    explicit PagePainter(QPainter& painter) : painter_(painter) {}

    // Draws `page` with the painter's origin at the paper's top-left corner, at `scale` device
    // pixels per hundredth of a millimetre. The painter's state is as before afterwards.
    void paint(const Page& page, double scale);

    // A stretch of a text line's width where it shows, in page units.
    struct Span {
        double left, right;
    };

private:
    struct LaidOutLine;

    void fill(const Primitive& item);
    void text(const Page& page, std::size_t index);
    void drawShowingRuns(const Primitive& item, const std::vector<Span>& visible, double narrowing,
                         double baseline);
    void useFont(const FontDef& font);
    void useClip(const Area* clip);  // nullptr: none

    QPainter& painter_;
    TextMeasure measure_;
    const FontDef* font_ = nullptr;
    bool clipped_ = false;
    Area clip_;
};

// One page with a painter of its own making (the preview's repaint, tests).
void paintPage(QPainter& painter, const Page& page, double scale);

// Device pixels per hundredth of a millimetre for a paged device (printer or PDF writer).
double pagedDeviceScale(const QPagedPaintDevice& device);

}  // namespace report
