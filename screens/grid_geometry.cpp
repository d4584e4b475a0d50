/*
 * Lays out the grid in viewport pixels from column widths and options. There is an optional
 * one-pixel line after each column and row, a title row on top, an indicator column at the left,
 * and a sideways scroll measured to the left column's start. Rows and cells are placed at slot
 * times the row pitch below dataTop, and hitTest turns a point back into area, slot and column.
 */
#include "grid_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "grid_columns.h"

GridGeometry::GridGeometry(const GridColumns& columns, GridOptions options, int rowHeight,
                           int titleHeight, QSize viewport, int leftColumn)
    : viewport_(viewport), rowHeight_(rowHeight) {
    for (int i = 0; i < columns.count(); ++i) widths_.push_back(columns.at(i).width);
    columnLine_ = options.testFlag(dgColLines) ? 1 : 0;
    rowLine_ = options.testFlag(dgRowLines) ? 1 : 0;
    titleHeight_ = options.testFlag(dgTitles) ? titleHeight : 0;
    // The data starts one row line below the titles; e.g. a title height of 20 with row lines
    // gives dataTop 21.
    dataTop_ = options.testFlag(dgTitles) ? titleHeight_ + rowLine_ : 0;
    fixedWidth_ = options.testFlag(dgIndicator) ? indicatorWidth + columnLine_ : 0;
    // The left column is clamped into range, so a stale index still gives a valid scroll; with no
    // columns the scroll is 0.
    scrollX_ = columnOffset(std::clamp(leftColumn, 0, std::max(0, columnCount() - 1)));
}

int GridGeometry::lastLeftColumn() const {
    int left = columnCount() - 1;
    int width = left >= 0 ? widths_[left] + columnLine_ : 0;
    // Walks left while the next column still fits; e.g. widths 50, 60, 70 with lines in 140
    // pixels: 71, then 71 + 61 = 132 fits, adding 51 does not, so column 1.
    while (left > 0 && width + widths_[left - 1] + columnLine_ <= scrollableWidth())
        width += widths_[--left] + columnLine_;
    return std::max(0, left);
}

int GridGeometry::wholeColumnsFrom(int leftColumn) const {
    int count = 0;
    int width = 0;
    for (int i = leftColumn; i < columnCount(); ++i) {
        width += widths_[i] + columnLine_;
        if (width > scrollableWidth()) break;
        ++count;
    }
    // At least one, so a column wider than the space still counts as a page of one.
    return std::max(1, count);
}

int GridGeometry::scrollableWidth() const { return std::max(0, viewport_.width() - fixedWidth_); }

int GridGeometry::fullRows() const {
    // The last line needs no row line below it, hence + rowLine_; e.g. height 100, dataTop 21,
    // pitch 20: (100 - 21 + 1) / 20 = 4 full rows.
    return std::max(1, (viewport_.height() - dataTop_ + rowLine_) / rowPitch());
}

int GridGeometry::drawnRows() const {
    const int height = std::max(0, viewport_.height() - dataTop_);
    // Rounds up to count a line cut off at the bottom, and is never fewer than fullRows.
    return std::max(fullRows(), (height + rowPitch() - 1) / rowPitch());
}

int GridGeometry::columnOffset(int column) const {
    int x = 0;
    for (int i = 0; i < column; ++i) x += widths_[i] + columnLine_;
    return x;
}

int GridGeometry::columnLeft(int column) const {
    return fixedWidth_ + columnOffset(column) - scrollX_;
}

QRect GridGeometry::titleRect(int column) const {
    return QRect(columnLeft(column), 0, widths_[column], titleHeight_);
}

QRect GridGeometry::cornerRect() const {
    return QRect(0, 0, fixedWidth_ - columnLine_, titleHeight_);
}

QRect GridGeometry::indicatorRect(int slot) const {
    return QRect(0, dataTop_ + slot * rowPitch(), fixedWidth_ - columnLine_, rowHeight_);
}

QRect GridGeometry::rowRect(int slot) const {
    return QRect(0, dataTop_ + slot * rowPitch(), viewport_.width(), rowHeight_);
}

QRect GridGeometry::cellRect(int slot, int column) const {
    return QRect(columnLeft(column), dataTop_ + slot * rowPitch(), widths_[column], rowHeight_);
}

int GridGeometry::columnAt(int x) const {
    // A point inside the indicator gives no column, even where a scrolled column lies behind it.
    if (x < fixedWidth_) return -1;
    for (int i = 0; i < columnCount(); ++i) {
        const int left = columnLeft(i);
        // A column's hit span includes the line to its right.
        if (x >= left && x < left + widths_[i] + columnLine_) return i;
    }
    return -1;
}

GridGeometry::Hit GridGeometry::hitTest(QPoint point) const {
    Hit hit;
    if (point.x() < 0 || point.y() < 0 || point.x() >= viewport_.width() ||
        point.y() >= viewport_.height())
        return hit;
    hit.column = columnAt(point.x());
    if (point.y() < dataTop_) {
        if (point.x() < fixedWidth_) {
            hit.area = Hit::Area::Corner;
            return hit;
        }
        hit.area = Hit::Area::Title;
        // Starts one past the margin, so only a right edge within resizeMargin pixels is taken,
        // and the nearest of these wins.
        int nearest = resizeMargin + 1;
        for (int i = 0; i < columnCount(); ++i) {
            const int distance = std::abs(point.x() - (columnLeft(i) + widths_[i]));
            if (distance < nearest) {
                nearest = distance;
                hit.resizeColumn = i;
            }
        }
        return hit;
    }
    // The slot is counted from the top data line and may pass the rows loaded near the bottom;
    // callers compare it with the rows they hold.
    hit.slot = (point.y() - dataTop_) / rowPitch();
    if (point.x() < fixedWidth_)
        hit.area = Hit::Area::Indicator;
    else if (hit.column >= 0)
        hit.area = Hit::Area::Cell;
    return hit;
}
