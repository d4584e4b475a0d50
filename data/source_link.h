#pragma once
// A data-aware control's place among a data source's links. The control owns one: joining a
// source leaves the one joined before, and the link leaves its source when it goes. The source
// is held by a guarded pointer, so a source destroyed first is simply no longer there.
//
//   SourceLink link_{*this};            // in a class that is a DataLink
//   if (link_.join(source)) refresh();  // true when the source changed

#include <QPointer>

#include "data_source.h"

class DataLink;
class DataSet;

class SourceLink {
public:
    explicit SourceLink(DataLink& control) : control_(control) {}
    ~SourceLink() { join(nullptr); }
    SourceLink(const SourceLink&) = delete;
    SourceLink& operator=(const SourceLink&) = delete;

    // Leaves the current source and joins `source` (none when nullptr); false when `source` is
    // already the one joined, and then nothing happens.
    bool join(DataSource* source);

    DataSource* source() const { return source_; }
    DataSet* dataSet() const { return source_ ? source_->dataSet() : nullptr; }

private:
    DataLink& control_;
    QPointer<DataSource> source_;
};
