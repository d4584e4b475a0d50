/*
 * Implements the data set's storage hooks over an engine table cursor that is opened in doOpen and
 * dropped in doClose, with cursorrecords turning cursor moves into records. A detail table holds a
 * MasterLink that hears the master's data source and calls followMaster. followMaster registers
 * the table with the master, settles pending work, narrows the cursor range to the master's link
 * value and resyncs. A row lock taken by doLock or doLockAndFetch stays in lock_ until unlock or
 * close, and it is passed to update and remove.
 */
#include "table.h"

#include "binding.h"
#include "cursor_records.h"
#include "data_link.h"
#include "data_messages.h"
#include "data_source.h"
#include "source_link.h"
#include "default_session.h"
#include "engine/storage.h"
#include "engine/record_lock.h"
#include "engine/session.h"
#include "engine/table_cursor.h"
#include "errors.h"

// Hears the master's data source: after every move, insert, post, cancel or re-read of the
// master, and every write to its link field, the detail shows the rows of the link value.
class Table::MasterLink : public DataLink {
public:
    // The link joins the master's data source at once, and its SourceLink leaves that source when
    // this object goes.
    MasterLink(Table& detail, DataSource* source) : detail_(detail) { link_.join(source); }

    DataSet* master() const { return link_.dataSet(); }

    // A field counts only if it belongs to the master data set itself and carries the master
    // field's name, compared case-insensitively.
    bool isLinkField(const Field& field) const {
        return field.dataSet() == master() &&
               field.name().compare(detail_.masterFields_, Qt::CaseInsensitive) == 0;
    }

    void activeChanged() override { detail_.followMaster(); }
    void dataSetChanged() override { detail_.followMaster(); }
    void dataSetScrolled() override { detail_.followMaster(); }
    void recordChanged(Field* field) override {
        // A write to the link field always moves the detail. A change with no field moves it only
        // when the cursor's range no longer equals the master's value.
        if (field ? isLinkField(*field) : rangeIsStale()) detail_.followMaster();
    }

private:
    bool rangeIsStale() const {
        return detail_.cursor_ && detail_.cursor_->range() != detail_.masterValue();
    }

    Table& detail_;
    SourceLink link_{*this};
};

Table::Table(const QString& name, QObject* parent) : DataSet(name, parent) {}

Table::~Table() {
    // close may reach listeners that throw, and nothing may escape a destructor.
    try {
        close();
    } catch (...) {
        // Closing discards; a failing listener has nothing left to tell.
    }
    // This runs even when close threw, so the master keeps no entry for a table that is gone.
    if (registeredMaster_) registeredMaster_->removeDetail(this);
}

void Table::setFieldDefs(std::vector<FieldDef> defs) {
    // The field objects are rebuilt here, so an open table, whose fields are bound to cursor
    // columns, refuses the change.
    if (active()) throw DataError(datamsg::openDataSet(name()));
    fields_.clear();
    for (const FieldDef& def : defs) fields_.push_back(std::make_unique<Field>(this, def));
    defs_ = std::move(defs);
}

void Table::setDefinition(const TableDef& def) {
    if (active()) throw DataError(datamsg::openDataSet(name()));
    setTableName(def.fileName);
    setIndexName(def.indexName);
    // An empty master field leaves any master field set earlier in place.
    if (!def.masterField.isEmpty()) setMasterFields(def.masterField);
    setFieldDefs(def.fields);
}

void Table::setMasterSource(DataSource* source) {
    // The old link leaves its source before a new one joins.
    masterLink_.reset();
    if (source) masterLink_ = std::make_unique<MasterLink>(*this, source);
    // An open table moves to the new master's rows at once; a closed one takes its range in
    // doOpen.
    if (active()) followMaster();
}

bool Table::modifiable() const { return active() && cursor_ && cursor_->modifiable(); }

FieldValue Table::masterValue() const {
    DataSet* master = masterLink_ ? masterLink_->master() : nullptr;
    if (!master || !master->active()) return {};
    return master->fieldByName(masterFields_).value();
}

void Table::registerWithMaster() {
    // Only an open table with a master link gets a master; otherwise master is null and the table
    // leaves the one it had.
    DataSet* master = cursor_ && masterLink_ ? masterLink_->master() : nullptr;
    if (registeredMaster_ == master) return;
    if (registeredMaster_) registeredMaster_->removeDetail(this);
    registeredMaster_ = master;
    if (master) master->addDetail(this);
}

void Table::followMaster() {
    if (!active() || !masterLink_) return;
    registerWithMaster();
    DataSet* master = masterLink_->master();
    if (master && master->active()) settle();  // a closing master leaves nothing to keep
    // With the master closed, masterValue is empty, and that empty value becomes the range.
    cursor_->setRange(masterValue());
    resync();
}

bool Table::followsField(const Field& field) const {
    return masterLink_ && masterLink_->isLinkField(field);
}

void Table::doOpen() {
    engine::Storage& database = defaultSession().storage(databaseName_.toStdString());
    auto cursor = database.openTable(tableName_.toStdString(), indexName_.toStdString());
    const std::vector<int> columns = binding::bindFields(name(), defs_, cursor->columns());
    if (masterLink_) {
        // Ranging needs a key column, so without one the open fails before any field is bound.
        if (cursor->keyColumn() < 0) throw DataError(datamsg::noIndexForMaster(name()));
        cursor->setRange(masterValue());
    }

    // Field i takes columns[i], the cursor column that bindFields found for defs_[i], since
    // fields_ was built from defs_ in the same order.
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->bindColumn(columns[i]);
    columnCount_ = static_cast<int>(cursor->columns().size());
    // The cursor is kept only after every check above has passed, so a throw leaves the table
    // without one.
    cursor_ = std::move(cursor);
    registerWithMaster();
}

void Table::doClose() {
    // The lock goes before the cursor it was taken from.
    lock_.reset();
    cursor_.reset();
    // -1 binds a field to no column.
    for (auto& field : fields_) field->bindColumn(-1);
    columnCount_ = 0;
    if (registeredMaster_) registeredMaster_->removeDetail(this);
    registeredMaster_ = nullptr;
}

std::optional<Record> Table::doFirst() { return cursorrecords::first(*cursor_); }

std::optional<Record> Table::doLast() { return cursorrecords::last(*cursor_); }

std::vector<Record> Table::doNext(const Record& from, int count) {
    return cursorrecords::next(*cursor_, from, count);
}

std::vector<Record> Table::doPrior(const Record& from, int count) {
    return cursorrecords::prior(*cursor_, from, count);
}

std::optional<Record> Table::doFetch(const Record& record) {
    return cursorrecords::fetch(*cursor_, record);
}

std::optional<Record> Table::doSkip(const Record& from, std::int64_t distance) {
    return cursorrecords::skip(*cursor_, from, distance);
}

void Table::doLock(const Record& record) { lock_ = cursor_->lock(record.id); }

void Table::doUnlock() { lock_.reset(); }

std::optional<Record> Table::doLockAndFetch(const Record& record) {
    engine::TableCursor::LockedRow locked = cursor_->lockAndFetch(record.id);
    // The lock is kept for the later update or remove, which hand it to the cursor.
    lock_ = std::move(locked.lock);
    return cursorrecords::recordOf(std::move(locked.row));
}

DataSet::Written Table::doInsert(const Record& record) {
    engine::WrittenRow written = cursor_->insertRow(record.values);
    return {written.rowid, cursorrecords::recordOf(std::move(written.row))};
}

std::optional<Record> Table::doUpdate(const Record& record) {
    // Only the columns changed by the edit are sent, together with the row lock, if one is held.
    return cursorrecords::recordOf(
        cursor_->update(record.id, record.values, changedColumns(), lock_.get()));
}

void Table::doRemove(const Record& record) { cursor_->remove(record.id, lock_.get()); }

void Table::initNewRecord(Record& record) {
    // Only a detail whose cursor is ranged on a master value pre-fills. For example, under a
    // master with Numero_NF 7, a new item gets 7 in its key column Id_Nota_Fiscal.
    if (!masterLink_ || !cursor_ || !cursor_->range()) return;
    const int key = cursor_->keyColumn();
    // The bounds check skips a key column that lies beyond the record's values.
    if (key >= 0 && key < static_cast<int>(record.values.size()))
        record.values[static_cast<std::size_t>(key)] = *cursor_->range();
}
