#pragma once
// The grid's keys: moving between rows and cells, new rows at the end, inserting and deleting
// rows, and opening, writing and restoring the cell editor. Keys pressed in the cell editor
// that belong to the grid come here too.

#include "grid_options.h"

class GridCursor;
class GridData;
class GridEditorHost;
class GridScrolling;
class QKeyEvent;
class QWidget;

class GridKeys {
public:
    GridKeys(QWidget& grid, const GridOptions& options, GridData& data, GridCursor& cursor,
             GridScrolling& scrolling, GridEditorHost& editor);

    // Acts on the key; false for keys the grid leaves to others.
    bool press(QKeyEvent* event);

private:
    bool pressWithControl(int key);
    void deleteRow();
    void escape();
    void enter();

    QWidget& grid_;
    const GridOptions& options_;
    GridData& data_;
    GridCursor& cursor_;
    GridScrolling& scrolling_;
    GridEditorHost& editor_;
};
