#pragma once
// The grid's view of its data source: the source it is joined to, the data set behind it, and
// the columns that show that data set's fields. The grid itself hears the source's notices;
// this is where the grid's parts ask what the data allows.

#include "grid_columns.h"
#include "source_link.h"

class DataLink;
class DataSet;
class Field;
class QFontMetrics;

class GridData {
public:
    explicit GridData(DataLink& grid) : link_(grid) {}

    // Leaves the source joined before; false when `source` is the one joined already.
    bool join(DataSource* source) { return link_.join(source); }
    DataSource* source() const { return link_.source(); }
    DataSet* dataSet() const { return link_.dataSet(); }

    GridColumns& columns() { return columns_; }
    const GridColumns& columns() const { return columns_; }
    // One column per field while the data set is open; none while it is closed.
    void rebuildColumns(const QFontMetrics& cellFont, const QFontMetrics& titleFont,
                        bool withTitles);

    bool active() const;            // the data set is open and has columns to show
    Field* field(int column) const;  // nullptr while inactive or beyond the columns
    bool modifiable() const;        // rows may be inserted, appended and deleted
    bool atLastRow() const;         // no row after the current one
    bool beginRowEdit();            // asks the source to edit the current row

private:
    SourceLink link_;
    GridColumns columns_;
};
