/*
 * Paints the whole grid from a paint state in one pass. The exposed area is filled with the base
 * colour. Then titles, cells and column lines are drawn, clipped to the right of the indicator.
 * The indicator column with its row mark follows, and finally the row lines across both. Positions
 * come from the state's geometry and texts from its columns and row window, and only lines that
 * the row window holds and the viewport shows are painted.
 */
#include "grid_painter.h"

#include <QPainter>
#include <QPainterPath>

#include "data_set.h"
#include "grid_columns.h"
#include "grid_geometry.h"
#include "grid_row_window.h"

namespace {

constexpr int textMargin = 2;

// Text in a title or cell, kept off the edges by the margin; text wider than that is cut at the
// cell's edges, never shortened.
void paintCellText(QPainter& painter, const QRect& cell, Qt::Alignment alignment,
                   const QString& text) {
    painter.save();
    // Intersecting keeps the caller's clip, so text in a scrolled column still stays right of the
    // indicator.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.drawText(cell.adjusted(textMargin, 0, -textMargin, 0),
                     alignment | Qt::AlignVCenter | Qt::TextDontClip, text);
    painter.restore();
}

void paintFixedCell(QPainter& painter, const QRect& rect, const QPalette& palette) {
    // Fixed cells look raised: a button fill with light lines along the top and left edges.
    painter.fillRect(rect, palette.color(QPalette::Button));
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
}

void paintMark(QPainter& painter, const QRect& rect, GridPaintState::Mark mark,
               const QPalette& palette) {
    const QColor ink = palette.color(QPalette::ButtonText);
    const QPoint centre = rect.center();
    painter.save();
    // Antialiasing is off so that the small marks keep sharp pixel edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (mark) {
    case GridPaintState::Mark::Browse: {
        QPainterPath arrow;
        // The browse mark is a right-pointing triangle, 4 pixels wide and 8 high, around the
        // centre.
        arrow.moveTo(centre.x() - 2, centre.y() - 4);
        arrow.lineTo(centre.x() + 2, centre.y());
        arrow.lineTo(centre.x() - 2, centre.y() + 4);
        arrow.closeSubpath();
        painter.fillPath(arrow, ink);
        break;
    }
    case GridPaintState::Mark::Edit:
        painter.setPen(ink);
        // The edit mark is an I-beam: a vertical stroke with short bars above and below it.
        painter.drawLine(centre.x(), centre.y() - 4, centre.x(), centre.y() + 4);
        painter.drawLine(centre.x() - 2, centre.y() - 5, centre.x() + 2, centre.y() - 5);
        painter.drawLine(centre.x() - 2, centre.y() + 5, centre.x() + 2, centre.y() + 5);
        break;
    case GridPaintState::Mark::Insert:
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
        break;
    }
    painter.restore();
}

void paintTitles(QPainter& painter, const GridPaintState& state) {
    painter.setFont(state.titleFont);
    for (int column = 0; column < state.columns.count(); ++column) {
        const QRect rect = state.geometry.titleRect(column);
        paintFixedCell(painter, rect, state.palette);
        painter.setPen(state.palette.color(QPalette::ButtonText));
        paintCellText(painter, rect, Qt::AlignLeft, state.columns.at(column).title);
    }
}

void paintCells(QPainter& painter, int slot, const GridPaintState& state) {
    const bool current = slot == state.rows.currentSlot();
    const bool rowSelect = state.options.testFlag(dgRowSelect);
    painter.setFont(state.cellFont);
    for (int column = 0; column < state.columns.count(); ++column) {
        const QRect rect = state.geometry.cellRect(slot, column);
        // A cell of the current row is highlighted only while the state is focused: the whole row
        // with row select, otherwise just the current column.
        const bool highlighted =
            current && state.focused && (rowSelect || column == state.currentColumn);
        painter.fillRect(rect, state.palette.color(highlighted ? QPalette::Highlight : QPalette::Base));
        const Field& field = *state.columns.at(column).field;
        painter.setPen(state.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        // Only the field's horizontal alignment is used, because paintCellText always centres
        // vertically.
        paintCellText(painter, rect, field.alignment() & Qt::AlignHorizontal_Mask,
                      state.rows.displayText(field, slot));
        // The dotted frame marks the current cell only in cell mode; the -1 adjustment keeps it
        // inside the rect.
        if (highlighted && !rowSelect) {
            painter.setPen(QPen(state.palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
}

void paintColumnLines(QPainter& painter, int bottom, const GridPaintState& state) {
    for (int column = 0; column < state.columns.count(); ++column) {
        // A column line lies on the first pixel after the column's width, the pixel the geometry
        // leaves for it.
        const int x = state.geometry.columnLeft(column) + state.columns.at(column).width;
        painter.drawLine(x, 0, x, bottom);
    }
}

void paintFixedColumn(QPainter& painter, int lineCount, int bottom, const GridPaintState& state) {
    const GridGeometry& geometry = state.geometry;
    if (state.options.testFlag(dgTitles)) paintFixedCell(painter, geometry.cornerRect(), state.palette);
    for (int slot = 0; slot < lineCount; ++slot) {
        const QRect rect = geometry.indicatorRect(slot);
        paintFixedCell(painter, rect, state.palette);
        if (slot == state.rows.currentSlot()) paintMark(painter, rect, state.mark, state.palette);
    }
    if (geometry.columnLine() > 0) {
        painter.setPen(state.palette.color(QPalette::Mid));
        // The indicator's line is its last pixel, fixedWidth - 1, which stays free because the
        // indicator rects stop one line short.
        painter.drawLine(geometry.fixedWidth() - 1, 0, geometry.fixedWidth() - 1, bottom);
    }
}

void paintRowLines(QPainter& painter, int lineCount, const GridPaintState& state) {
    const GridGeometry& geometry = state.geometry;
    const int last = state.columns.count() - 1;
    // Row lines reach the last column's right edge, or at least across the indicator when the
    // columns are scrolled away.
    const int right = std::max(geometry.fixedWidth(),
                               geometry.columnLeft(last) + state.columns.at(last).width);
    // The line under the titles sits in the pixel just above dataTop.
    if (geometry.dataTop() > 0) painter.drawLine(0, geometry.dataTop() - 1, right, geometry.dataTop() - 1);
    for (int slot = 0; slot < lineCount; ++slot) {
        // Each row line lies on the pixel right after its row.
        const int y = geometry.rowRect(slot).bottom() + 1;
        painter.drawLine(0, y, right, y);
    }
}

}  // namespace

void paintGrid(QPainter& painter, const QRect& exposed, const GridPaintState& state) {
    painter.fillRect(exposed, state.palette.color(QPalette::Base));
    // With no columns only the background is painted.
    if (state.columns.count() == 0) return;
    const GridGeometry& geometry = state.geometry;
    // The lines painted are the fewer of the rows held and the rows at least partly shown.
    const int lineCount = std::min(state.rows.slotCount(), geometry.drawnRows());
    // Vertical lines stop at the last painted row's line, or just above the data when no rows are
    // painted.
    const int bottom = lineCount > 0 ? geometry.rowRect(lineCount - 1).bottom() + geometry.rowLine()
                                 : geometry.dataTop() - 1;

    painter.save();  // the scrolling columns stay right of the indicator
    // The clip starts at fixedWidth and reaches the exposed area's right and bottom edges,
    // intersected with any clip already set.
    painter.setClipRect(QRect(geometry.fixedWidth(), 0, exposed.right() + 1, exposed.bottom() + 1),
                        Qt::IntersectClip);
    if (state.options.testFlag(dgTitles)) paintTitles(painter, state);
    for (int slot = 0; slot < lineCount; ++slot) paintCells(painter, slot, state);
    painter.setPen(state.palette.color(QPalette::Mid));
    if (geometry.columnLine() > 0) paintColumnLines(painter, bottom, state);
    painter.restore();

    if (state.options.testFlag(dgIndicator)) paintFixedColumn(painter, lineCount, bottom, state);
    // The pen is set again because restore and the indicator painting both change it.
    painter.setPen(state.palette.color(QPalette::Mid));
    if (geometry.rowLine() > 0) paintRowLines(painter, lineCount, state);
}
