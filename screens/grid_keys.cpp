/*
 * Turns a key press into a grid action, returning false for keys left to others. Moves go to the
 * cursor or to scrolling, and Control combinations go to pressWithControl. Row inserts and deletes
 * go to the data set, while Enter, F2, Escape and typed characters work the cell editor. Nothing
 * is handled while the data is inactive.
 */
#include "grid_keys.h"

#include <QKeyEvent>
#include <algorithm>

#include "confirm_delete.h"
#include "data_set.h"
#include "grid_cursor.h"
#include "grid_data.h"
#include "grid_editor_host.h"
#include "grid_scrolling.h"

GridKeys::GridKeys(QWidget& grid, const GridOptions& options, GridData& data, GridCursor& cursor,
                   GridScrolling& scrolling, GridEditorHost& editor)
    : grid_(grid), options_(options), data_(data), cursor_(cursor), scrolling_(scrolling),
      editor_(editor) {}

bool GridKeys::press(QKeyEvent* event) {
    if (!data_.active()) return false;
    const int key = event->key();
    // The keypad flag is dropped so keypad arrows, Enter and Insert match the same cases, and the
    // exact modifier check on Insert is not upset by it.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Alt combinations are never handled, even with Control held.
    if (modifiers.testFlag(Qt::AltModifier)) return false;
    if (modifiers.testFlag(Qt::ControlModifier)) return pressWithControl(key);

    const int lastColumn = data_.columns().count() - 1;
    switch (key) {
    case Qt::Key_Up:
        cursor_.priorRow();
        return true;
    case Qt::Key_Down:
        cursor_.nextRow();
        return true;
    case Qt::Key_PageUp:
        // Page keys move by the rows fully shown, through scrolling rather than the cursor.
        scrolling_.moveRows(-scrolling_.visibleRowCount());
        return true;
    case Qt::Key_PageDown:
        scrolling_.moveRows(scrolling_.visibleRowCount());
        return true;
    case Qt::Key_Home:
        cursor_.setColumn(0);
        return true;
    case Qt::Key_End:
        cursor_.setColumn(lastColumn);
        return true;
    case Qt::Key_Left:
        if (cursor_.column() > 0) cursor_.setColumn(cursor_.column() - 1);
        return true;
    case Qt::Key_Right:
        if (cursor_.column() < lastColumn) cursor_.setColumn(cursor_.column() + 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!options_.testFlag(dgTabs)) return false;
        // Backtab, or Tab with Shift, tabs backward.
        cursor_.tab(key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Insert:
        // Shift+Insert and other modified Inserts are left to others.
        if (modifiers != Qt::NoModifier) return false;
        if (data_.modifiable()) data_.dataSet()->insert();
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With cell editing off, Enter and F2 pass on to others.
        if (!cellsEditable(options_)) return false;
        enter();
        return true;
    case Qt::Key_F2:
        if (!cellsEditable(options_)) return false;
        editor_.open();
        return true;
    default:
        break;
    }
    // A character typed on the grid opens the editor over the current cell and goes into it.
    const QString text = event->text();
    // Backspace counts as typing, so it opens the editor too; control characters do not.
    const bool typing = key == Qt::Key_Backspace || (!text.isEmpty() && text.at(0).isPrint());
    if (!typing || !cellsEditable(options_)) return false;
    editor_.typeKey(event);
    return true;
}

bool GridKeys::pressWithControl(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:  // first row on screen
        // Moving back by the current slot lands on the first row shown.
        scrolling_.moveRows(-scrolling_.currentSlot());
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown: {  // last row on screen
        // The last row shown is the smaller of rows loaded and rows fully visible, less one; e.g.
        // 8 loaded, 10 visible, current slot 3: it moves 7 - 3 = 4 rows.
        const int lastSlot =
            std::min(scrolling_.rows().slotCount(), scrolling_.visibleRowCount()) - 1;
        scrolling_.moveRows(lastSlot - scrolling_.currentSlot());
        return true;
    }
    case Qt::Key_Left:
        cursor_.setColumn(0);
        return true;
    case Qt::Key_Right:
        cursor_.setColumn(data_.columns().count() - 1);
        return true;
    case Qt::Key_Home:
        data_.dataSet()->first();
        return true;
    case Qt::Key_End:
        data_.dataSet()->last();
        return true;
    case Qt::Key_Delete:
        deleteRow();
        return true;
    default:
        return false;
    }
}

void GridKeys::deleteRow() {
    DataSet* data = data_.dataSet();
    // An empty data set has no row to delete.
    if (!data_.modifiable() || data->isEmpty()) return;
    if (options_.testFlag(dgConfirmDelete) && !confirmDelete(&grid_)) return;
    data->remove();
}

void GridKeys::escape() {
    // Typed text is dropped first, and the pending row change is cancelled only when there is
    // none; since the editor closes either way, a second Escape cancels the row.
    if (editor_.isOpen() && editor_.hasUnwrittenText())
        editor_.loadText();
    else if (data_.dataSet()->pending())
        data_.dataSet()->cancel();
    editor_.close();
}

void GridKeys::enter() {
    // Enter on a closed editor only opens it; on an open one it writes, then closes, and a throw
    // from write leaves the editor open.
    if (!editor_.isOpen()) {
        editor_.open();
        return;
    }
    editor_.write();
    editor_.close();
}
