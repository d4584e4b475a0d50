/*
 * Shows one page of a stored document inside a scroll area: PageView keeps its own copy of the
 * shown page and the chosen zoom, and PaperWidget paints that copy at the view's scale.
 * setDocument and setPage both go through pagesChanged, which reads the page again only when the
 * index differs. Every change ends in relayout, which works out the scale and sizes the paper to
 * it.
 */
#include "page_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "page_painter.h"

namespace report {

namespace {
constexpr int kGap = 12;  // grey border around the paper, in screen pixels
}

class PaperWidget : public QWidget {
public:
    explicit PaperWidget(QWidget* parent) : QWidget(parent) {}

    const Page* page = nullptr;
    double scale = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!page) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPage(painter, *page, scale);
    }
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), paper_(new PaperWidget(this)) {
    setObjectName(QStringLiteral("PageView"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(paper_);
    setWidgetResizable(false);
}

void PageView::setDocument(const StoredDocument* document) {
    document_ = document;
    page_ = 0;
    shownIndex_ = -1;
    pagesChanged();
}

void PageView::setPage(int index) {
    page_ = index;
    pagesChanged();
    verticalScrollBar()->setValue(0);
}

void PageView::setZoom(Zoom zoom) {
    zoom_ = zoom;
    relayout();
}

void PageView::pagesChanged() {
    const bool shown = document_ && page_ >= 0 && page_ < document_->pageCount();
    if (!shown) {
        shown_ = Page{};
        shownIndex_ = -1;
    } else if (shownIndex_ != page_) {
        // The index is reset before reading, so a page() that throws leaves the view marked as
        // holding no page, and the next call reads it again.
        shownIndex_ = -1;
        shown_ = document_->page(page_);
        shownIndex_ = page_;
    }
    paper_->page = shown ? &shown_ : nullptr;
    relayout();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void PageView::relayout() {
    const double paperWidth = document_ ? document_->paperWidth : mm(215.9);
    const double paperHeight = document_ ? document_->paperHeight : mm(279.4);
    const QSize room = maximumViewportSize() - QSize(2 * kGap, 2 * kGap);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    switch (zoom_) {
    case Zoom::FitPage:
        // FitPage takes the smaller ratio so both sides fit: 800 by 600 pixels of room on a 20000
        // by 30000 paper gives min(0.04, 0.02) = 0.02.
        scale_ = std::min(room.width() / paperWidth, room.height() / paperHeight);
        break;
    case Zoom::PageWidth:
        // The scroll bar's width is taken off the room.
        scale_ = (room.width() - scrollBar) / paperWidth;
        break;
    case Zoom::Actual:
        scale_ = deviceScale(logicalDpiX());
        break;
    }
    // The floor keeps the paper from shrinking to zero or a negative size when the viewport is
    // smaller than the gaps.
    scale_ = std::max(scale_, 0.005);
    paper_->scale = scale_;
    paper_->resize(static_cast<int>(paperWidth * scale_ + 0.5),
                   static_cast<int>(paperHeight * scale_ + 0.5));
    paper_->update();
}

}  // namespace report
