/*
 * Answers what the grid's data allows through the source link: whether the data set is open with
 * columns to show, which field a column shows, and whether rows may change.
 */
#include "grid_data.h"

#include <QFontMetrics>

#include "data_set.h"

void GridData::rebuildColumns(const QFontMetrics& cellFont, const QFontMetrics& titleFont,
                              bool withTitles) {
    DataSet* data = dataSet();
    if (data && data->active())
        columns_.build(*data, cellFont, titleFont, withTitles);
    else
        columns_.clear();
}

bool GridData::active() const {
    DataSet* data = dataSet();
    return data && data->active() && columns_.count() > 0;
}

Field* GridData::field(int column) const {
    // A column of -1 or past the end gives nullptr rather than reading outside the columns.
    if (!active() || column < 0 || column >= columns_.count()) return nullptr;
    return columns_.at(column).field;
}

bool GridData::modifiable() const { return active() && dataSet()->modifiable(); }

bool GridData::atLastRow() const { return dataSet()->neighbours(1, true).empty(); }

bool GridData::beginRowEdit() { return active() && source() && source()->edit(); }
