/*
 * Decides which rows and columns the grid shows and keeps both scroll bars in step with that.
 * invalidateRows marks the row window stale and queues a single relayout on the event loop. The
 * relayout rebuilds the rows, sets the bars and places the editor, then starts measuring the data
 * set's order in slices of a few milliseconds. Vertical bar actions and drops move the data set's
 * current record. The rows are then re-read and the bar is set from scrollPosition. moveHint_
 * carries the distance of the grid's own move into the next rebuild, and settingScrollBar_ makes
 * horizontalBarMoved ignore values the code sets itself.
 */
#include "grid_scrolling.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "data_set.h"
#include "event_guard.h"
#include "grid_data.h"
#include "grid_editor_host.h"

namespace {

// The five values the vertical bar uses while record places are not shown.
constexpr int scrollTop = 0;
constexpr int scrollUp = 1;
constexpr int scrollMiddle = 2;
constexpr int scrollDown = 3;
constexpr int scrollBottom = 4;

// An order of more records than this shows their places on the bar.
constexpr std::int64_t kLongOrder = 100;
// The bar's steps over a long order: a record each up to this many, beyond it a fraction.
constexpr std::int64_t kMostBarSteps = 10000;
// Measuring the order takes at most this much of a pass of the event loop.
constexpr std::chrono::milliseconds kMeasureSlice{6};

}  // namespace

// The bar starts on the five-value range with steps of one, and both signals go through guarded.
GridScrolling::GridScrolling(QAbstractScrollArea& grid, GridData& data, const GridOptions& options,
                             const QFont& titleFont, GridEditorHost& editor)
    : grid_(grid), data_(data), options_(options), titleFont_(titleFont), editor_(editor) {
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setRange(scrollTop, scrollBottom);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, &grid,
                     [this](int action) { guarded([&] { verticalBarAction(action); }); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, &grid,
                     [this] { guarded([&] { verticalBarReleased(); }); });
}

GridGeometry GridScrolling::geometry() const {
    const int rowHeight = grid_.fontMetrics().height() + 3;
    const int titleHeight = QFontMetrics(titleFont_).height() + 4;
    return GridGeometry(data_.columns(), options_, rowHeight, titleHeight, grid_.viewport()->size(),
                        leftColumn_);
}

int GridScrolling::visibleRowCount() const { return geometry().fullRows(); }

const GridRowWindow& GridScrolling::rows() {
    ensureRows();
    return rows_;
}

void GridScrolling::invalidateRows() {
    rows_.invalidate();
    scheduleRelayout();
    grid_.viewport()->update();
}

// Layout waits until the data set has finished what it is doing.
void GridScrolling::scheduleRelayout() {
    // Several invalidations before the event loop runs collapse into one relayout.
    if (relayoutQueued_) return;
    relayoutQueued_ = true;
    QTimer::singleShot(0, &grid_, [this] { guarded([&] { relayout(); }); });
}

void GridScrolling::relayout() {
    relayoutQueued_ = false;
    // Rows come first, because scrollPosition answers top for stale rows.
    ensureRows();
    updateScrollBars();
    editor_.place();
    scheduleMeasure();
}

// The order is measured after the paint, only when its rows do not all fit on screen.
void GridScrolling::scheduleMeasure() {
    // measuredCount holding a value means the order is already measured.
    if (measureQueued_ || !data_.active() || data_.dataSet()->measuredCount()) return;
    // Skips the measuring when the current record has no row on either side.
    if (rows_.stale() || !rows_.hasCurrent() || (rows_.atTop() && rows_.atBottom())) return;
    measureQueued_ = true;
    QTimer::singleShot(0, &grid_, [this] { measureSome(); });
}

// Each pass measures for at most kMeasureSlice and queues the next pass until measureOrder reports
// done. A failure stops the passes without queueing another.
void GridScrolling::measureSome() {
    measureQueued_ = false;
    if (!data_.active()) return;
    bool done = true;
    try {
        done = data_.dataSet()->measureOrder(kMeasureSlice);
    } catch (const std::exception&) {
        // The bar keeps its three places; the next layout tries again.
        return;
    }
    if (done) {
        updateVerticalBar();
        return;
    }
    measureQueued_ = true;
    QTimer::singleShot(0, &grid_, [this] { measureSome(); });
}

void GridScrolling::ensureRows() {
    if (!rows_.stale()) return;
    // The hint is used once, so a later rebuild that no move caused finds the current line by its
    // neighbours.
    const std::optional<int> moved = moveHint_;
    moveHint_.reset();
    if (!data_.active()) {
        rows_.clear();
        return;
    }
    const GridGeometry lines = geometry();
    rows_.rebuild(*data_.dataSet(), lines.fullRows(), lines.drawnRows(), moved);
}

void GridScrolling::moveRows(int distance) {
    if (distance == 0) return;
    // ensureRows leaves the window fresh, so any staleness seen after moveBy arose during the
    // move. moved is the distance actually gone: a request for 10 rows near the end may move only
    // 3.
    ensureRows();
    const int moved = data_.dataSet()->moveBy(distance);
    if (rows_.stale()) moveHint_ = moved;
}

bool GridScrolling::wheel(int delta) {
    if (delta == 0 || !data_.active()) return false;
    // A delta of 240 gives 2 steps and 60 gives 1; a positive delta moves up.
    const int steps = std::max(1, std::abs(delta) / 120);
    moveRows(delta > 0 ? -steps : steps);
    return true;
}

void GridScrolling::ensureColumnVisible(int column) {
    if (column < 0 || column >= data_.columns().count()) return;
    const GridGeometry columns = geometry();
    // Starting from 0 for column 5, where 3 columns fit whole from 0: 0+3 <= 5 moves left to 1. If
    // 4 fit from 1, 1+4 <= 5 moves it to 2. If 4 fit from 2, 2+4 > 5 stops there.
    int left = std::min(leftColumn_, column);
    while (left < column && left + columns.wholeColumnsFrom(left) <= column) ++left;
    if (left != leftColumn_) {
        leftColumn_ = left;
        updateScrollBars();
    }
    editor_.place();
    grid_.viewport()->update();
}

void GridScrolling::horizontalBarMoved() {
    // Ignores changes that updateScrollBars makes itself.
    if (settingScrollBar_) return;
    leftColumn_ = grid_.horizontalScrollBar()->value();
    editor_.place();
    grid_.viewport()->update();
}

void GridScrolling::updateScrollBars() {
    const GridGeometry columns = geometry();
    QScrollBar* across = grid_.horizontalScrollBar();  // its value is the left column
    const int lastLeft = columns.lastLeftColumn();
    settingScrollBar_ = true;
    // leftColumn_ is clamped before the range and value are set, and the page step is counted from
    // the clamped column.
    leftColumn_ = std::clamp(leftColumn_, 0, lastLeft);
    across->setRange(0, lastLeft);
    across->setPageStep(columns.wholeColumnsFrom(leftColumn_));
    across->setSingleStep(1);
    across->setValue(leftColumn_);

    settingScrollBar_ = false;
    updateVerticalBar();
}

bool GridScrolling::placesShown() const {
    if (!data_.active()) return false;
    const std::optional<std::int64_t> count = data_.dataSet()->measuredCount();
    // Places show only once the order is measured and holds more than 100 records.
    return count && *count > kLongOrder;
}

void GridScrolling::updateVerticalBar() {
    QScrollBar* bar = grid_.verticalScrollBar();
    settingScrollBar_ = true;
    if (placesShown()) {
        const std::int64_t count = *data_.dataSet()->measuredCount();
        // 250 records give 249 steps, one per record, while 50000 records give 10000. With 20
        // visible rows the page step is lround(0.08 × 249) = 20 for the first and 4 for the
        // second.
        const int steps = static_cast<int>(std::min(count - 1, kMostBarSteps));
        const double screenful = static_cast<double>(visibleRowCount()) / static_cast<double>(count);
        bar->setRange(0, steps);
        bar->setPageStep(std::max(1, static_cast<int>(std::lround(screenful * steps))));
    } else {
        bar->setRange(scrollTop, scrollBottom);
        bar->setPageStep(1);
    }
    bar->setValue(scrollPosition());
    settingScrollBar_ = false;
}

int GridScrolling::scrollPosition() const {
    if (!rows_.hasCurrent() || rows_.stale()) return scrollTop;
    if (placesShown()) {
        // A place of 0.5 on a maximum of 249 gives lround(124.5) = 125. Without a place the
        // three-place answer below is used.
        if (const std::optional<double> place = data_.dataSet()->place())
            return static_cast<int>(std::lround(*place * grid_.verticalScrollBar()->maximum()));
    }
    if (rows_.atTop()) return scrollTop;
    // Top wins when the record is at both ends.
    return rows_.atBottom() ? scrollBottom : scrollMiddle;
}

// actionTriggered comes before the slider applies its new position, so the setSliderPosition call
// below replaces the action's own outcome with the record's place.
void GridScrolling::verticalBarAction(int action) {
    if (data_.active()) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            moveRows(1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            moveRows(-1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            moveRows(visibleRowCount());
            break;
        case QAbstractSlider::SliderPageStepSub:
            moveRows(-visibleRowCount());
            break;
        case QAbstractSlider::SliderToMinimum:
            data_.dataSet()->first();
            break;
        case QAbstractSlider::SliderToMaximum:
            data_.dataSet()->last();
            break;
        default:
            // The slider then follows the drag without any record moving.
            return;  // a drag of the slider acts when it is released
        }
    }
    ensureRows();
    grid_.verticalScrollBar()->setSliderPosition(scrollPosition());
}

// Over a long order the slider dropped lands on the record at its place. Otherwise, dropped at
// the top or bottom it jumps there; in between it pages.
void GridScrolling::verticalBarReleased() {
    QScrollBar* bar = grid_.verticalScrollBar();
    if (data_.active() && placesShown()) {
        // Dividing by at least 1 avoids a zero maximum; a value of 125 of 249 lands near the
        // middle of the order.
        data_.dataSet()->moveToPlace(static_cast<double>(bar->value()) / std::max(1, bar->maximum()));
    } else if (data_.active()) {
        // A drop on scrollMiddle moves nothing.
        switch (bar->value()) {
        case scrollTop:
            data_.dataSet()->first();
            break;
        case scrollUp:
            moveRows(-visibleRowCount());
            break;
        case scrollDown:
            moveRows(visibleRowCount());
            break;
        case scrollBottom:
            data_.dataSet()->last();
            break;
        default:
            break;
        }
    }
    ensureRows();
    // Resets the thumb from the record's new position, so it leaves the spot where it was dropped.
    updateScrollBars();
}
