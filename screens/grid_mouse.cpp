/*
 * Handles mouse presses, moves and releases on the grid's viewport by hit-testing the current
 * geometry. A press on a title starts a drag. It resizes a column while the button is held, or
 * moves the column on release once the pointer has crossed the drag distance. A press on a data
 * line makes that row and column current. Without a drag, moving only sets the pointer shape.
 */
#include "grid_mouse.h"

#include <QAbstractScrollArea>
#include <QApplication>

#include "grid_cursor.h"
#include "grid_data.h"
#include "grid_editor_host.h"
#include "grid_scrolling.h"

GridMouse::GridMouse(QAbstractScrollArea& grid, const GridOptions& options, GridData& data,
                     GridCursor& cursor, GridScrolling& scrolling, GridEditorHost& editor)
    : grid_(grid), options_(options), data_(data), cursor_(cursor), scrolling_(scrolling),
      editor_(editor) {}

void GridMouse::press(QPoint position) {
    const GridGeometry::Hit hit = scrolling_.geometry().hitTest(position);
    switch (hit.area) {
    case GridGeometry::Hit::Area::Title:
        // Without column resizing, a title press starts no drag, so titles neither resize nor
        // move.
        if (!options_.testFlag(dgColumnResize)) return;
        drag_ = {};
        drag_.start = position;
        // A right edge within the margin takes precedence over the column under the point.
        if (hit.resizeColumn >= 0) {
            drag_.kind = TitleDrag::Kind::Resize;
            drag_.column = hit.resizeColumn;
        } else if (hit.column >= 0) {
            drag_.kind = TitleDrag::Kind::Move;
            drag_.column = hit.column;
        }
        return;
    case GridGeometry::Hit::Area::Indicator:
    case GridGeometry::Hit::Area::Cell: {
        if (!data_.active()) return;
        const GridRowWindow& rows = scrolling_.rows();
        // Slots below the last loaded row are ignored.
        if (hit.slot >= rows.slotCount()) return;
        // The row moves by its distance from the current slot, so scrolling carries out the move
        // as it does for keys.
        scrolling_.moveRows(hit.slot - rows.currentSlot());
        if (hit.area == GridGeometry::Hit::Area::Cell) cursor_.setColumn(hit.column);
        return;
    }
    default:
        return;
    }
}

void GridMouse::move(QPoint position, bool leftButtonHeld) {
    if (leftButtonHeld && drag_.kind != TitleDrag::Kind::None)
        dragTo(position);
    else
        updateHoverCursor(position);
}

void GridMouse::dragTo(QPoint position) {
    if (drag_.kind == TitleDrag::Kind::Resize) {
        const int left = scrolling_.geometry().columnLeft(drag_.column);
        // The new width is the pointer's distance from the column's left edge.
        data_.columns().setWidth(drag_.column, position.x() - left);
        scrolling_.updateScrollBars();
        editor_.place();
        grid_.viewport()->update();
    } else if ((position - drag_.start).manhattanLength() >= QApplication::startDragDistance()) {
        drag_.moved = true;
    }
}

void GridMouse::release(QPoint position) {
    // The drag is copied and reset first, so every return below still ends it.
    const TitleDrag drag = drag_;
    drag_ = {};
    if (drag.kind != TitleDrag::Kind::Move || !drag.moved) return;
    const GridGeometry geometry = scrolling_.geometry();
    int target = geometry.columnAt(position.x());
    // Dropped over the indicator, the column goes first; past the last column, it goes last.
    if (target < 0) target = position.x() < geometry.fixedWidth() ? 0 : data_.columns().count() - 1;
    if (target == drag.column) return;
    const Field* current = cursor_.field();  // the current column goes with its field
    data_.columns().move(drag.column, target);
    // The cursor follows the field to its new column, keeping the same cell current.
    cursor_.followField(current);
    editor_.place();
    grid_.viewport()->update();
}

void GridMouse::updateHoverCursor(QPoint position) {
    const GridGeometry::Hit hit = scrolling_.geometry().hitTest(position);
    const bool onEdge = options_.testFlag(dgColumnResize) &&
                        hit.area == GridGeometry::Hit::Area::Title && hit.resizeColumn >= 0;
    if (onEdge)
        grid_.viewport()->setCursor(Qt::SplitHCursor);
    else
        grid_.viewport()->unsetCursor();
}
