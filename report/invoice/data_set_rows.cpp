/*
 * Passes each RowSource call on to the wrapped DataSet, which the caller must keep alive. A field
 * index is the field's position in the data set.
 */
#include "data_set_rows.h"

#include "data_set.h"
#include "field.h"

namespace report {

void DataSetRows::first() { dataSet_.first(); }

void DataSetRows::next() { dataSet_.next(); }

bool DataSetRows::eof() const { return dataSet_.eof(); }

// Looks the field up by name, then finds its position by comparing its address with each field's.
// The result is -1 when no field has that name.
int DataSetRows::fieldIndex(const QString& name) const {
    const Field* wanted = dataSet_.findField(name);
    for (int i = 0; i < dataSet_.fieldCount(); ++i)
        if (&dataSet_.field(i) == wanted) return i;
    return -1;
}

FieldKind DataSetRows::fieldKind(int index) const { return dataSet_.field(index).kind(); }

int DataSetRows::fieldSize(int index) const { return dataSet_.field(index).size(); }

FieldValue DataSetRows::value(int index) const { return dataSet_.field(index).value(); }

QString DataSetRows::name() const { return dataSet_.name(); }

}  // namespace report
