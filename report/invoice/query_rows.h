#pragma once
// The rows of a query (the report query) as a report's row source. A streamed query is
// released when the report lets the event loop run.

#include "row_source.h"

class Query;

namespace report {

class QueryRows : public RowSource {
public:
    explicit QueryRows(Query& query) : query_(query) {}

    void first() override;
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString& name) const override;
    FieldKind fieldKind(int index) const override;
    int fieldSize(int index) const override;
    FieldValue value(int index) const override;
    QString name() const override;
    void release() override;

private:
    Query& query_;
};

}  // namespace report
