#pragma once
// The grid under the mouse: a click makes its row and column current, titles are dragged to
// resize and reorder columns, and the pointer shows where a title's edge can be dragged.

#include <QPoint>

#include "grid_options.h"

class GridCursor;
class GridData;
class GridEditorHost;
class GridScrolling;
class QAbstractScrollArea;

class GridMouse {
public:
    GridMouse(QAbstractScrollArea& grid, const GridOptions& options, GridData& data,
              GridCursor& cursor, GridScrolling& scrolling, GridEditorHost& editor);

    // Positions are in viewport coordinates.
    void press(QPoint position);
    void move(QPoint position, bool leftButtonHeld);
    void release(QPoint position);

private:
    void dragTo(QPoint position);
    void updateHoverCursor(QPoint position);

    struct TitleDrag {
        enum class Kind { None, Resize, Move } kind = Kind::None;
        int column = -1;
        QPoint start;
        bool moved = false;
    };

    QAbstractScrollArea& grid_;
    const GridOptions& options_;
    GridData& data_;
    GridCursor& cursor_;
    GridScrolling& scrolling_;
    GridEditorHost& editor_;
    TitleDrag drag_;
};
