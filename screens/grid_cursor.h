#pragma once
// The grid's current cell: its column within the current row, and the grid's own moves from
// row to row. Another column is reached only after the cell being typed is written; Down past
// the last row appends a new row where the data set allows it, and an unchanged new row is
// discarded on the way.

class Field;
class GridData;
class GridEditorHost;
class GridScrolling;

class GridCursor {
public:
    GridCursor(GridData& data, GridScrolling& scrolling, GridEditorHost& editor);

    int column() const { return column_; }
    Field* field() const;  // nullptr while the grid shows no data
    // Moves to another column of the current row, writing the cell being typed first.
    void setColumn(int column);
    // Makes the column current and brings it into view, leaving the editor's text alone.
    void showColumn(int column);
    // The column that shows `field` after the columns were rebuilt or reordered.
    void followField(const Field* field);
    void reset() { column_ = 0; }
    void keepWithinColumns();  // back to the first column when its column went

    void nextRow();
    void priorRow();
    void tab(bool forward);  // past the last or first column Tab goes on to the next or prior row
    bool onUnchangedNewRow() const;  // a new row nobody has typed into yet

private:
    GridData& data_;
    GridScrolling& scrolling_;
    GridEditorHost& editor_;
    int column_ = 0;
};
