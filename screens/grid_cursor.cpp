/*
 * Keeps the current column and moves the grid between rows. setColumn writes the editor's text
 * before it changes column_ and then reloads the editor. nextRow and priorRow move through
 * scrolling_.moveRows and cancel an untouched new row instead. tab steps through the columns and
 * wraps onto the next or prior row.
 */
#include "grid_cursor.h"

#include <algorithm>

#include "data_set.h"
#include "grid_data.h"
#include "grid_editor_host.h"
#include "grid_scrolling.h"

GridCursor::GridCursor(GridData& data, GridScrolling& scrolling, GridEditorHost& editor)
    : data_(data), scrolling_(scrolling), editor_(editor) {}

Field* GridCursor::field() const { return data_.field(column_); }

void GridCursor::setColumn(int column) {
    // A column out of range is ignored; the same column is still scrolled into view.
    if (column < 0 || column >= data_.columns().count()) return;
    if (column != column_) {
        editor_.write();
        column_ = column;
        if (editor_.isOpen()) editor_.loadText();
    }
    scrolling_.ensureColumnVisible(column);
}

void GridCursor::showColumn(int column) {
    column_ = column;
    scrolling_.ensureColumnVisible(column);
}

void GridCursor::followField(const Field* field) {
    // A field with no column gives index -1, which becomes column 0.
    column_ = std::max(0, data_.columns().indexOf(field));
}

void GridCursor::keepWithinColumns() {
    // Only the upper bound is checked; column_ is never set below 0 here.
    if (column_ >= data_.columns().count()) column_ = 0;
}

bool GridCursor::onUnchangedNewRow() const {
    DataSet* data = data_.dataSet();
    return data && data->state() == DataSet::State::Insert && !data->modified() &&
           !editor_.hasUnwrittenText();
}

void GridCursor::nextRow() {
    DataSet* data = data_.dataSet();
    if (onUnchangedNewRow()) {
        // Down on an untouched new row cancels it unless it is the last row, where the cursor
        // stays on it.
        if (!data_.atLastRow()) data->cancel();
        return;
    }
    scrolling_.moveRows(1);
    // A move that reaches eof on a modifiable data set appends a new row.
    if (data->eof() && data_.modifiable()) data->append();
}

void GridCursor::priorRow() {
    if (onUnchangedNewRow() && data_.atLastRow()) {
        data_.dataSet()->cancel();
        return;
    }
    scrolling_.moveRows(-1);
}

void GridCursor::tab(bool forward) {
    // For example, with three columns and column 2 current, Tab goes to the next row and then to
    // column 0.
    const int last = data_.columns().count() - 1;
    if (forward) {
        if (column_ < last) {
            setColumn(column_ + 1);
            return;
        }
        nextRow();
        setColumn(0);
    } else {
        if (column_ > 0) {
            setColumn(column_ - 1);
            return;
        }
        priorRow();
        setColumn(data_.columns().count() - 1);
    }
}
