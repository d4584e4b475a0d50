#pragma once
// A data set: a table or query's current record with its fields, its state, and the moves,
// edits and posts the data-aware controls drive. Subclasses supply the rows (Table over an
// engine cursor, Query over an engine result).
//
// Settling: before moving, inserting or re-reading, a pending record has its controls write
// their text (DataLink::updateData), then is posted if changed and discarded if not.
// Posting: controls write, detail tables settle, the required check (focus to the field's
// control), the engine write, then browsing on the re-read record.
// Every failure leaves the data set in the state it had, with its values.
//
// Rows are records: every column of the table or result, the declared fields pointing at
// theirs (Field::columnIndex). A table's fields live as long as the table; a query's are
// made anew at each open, so controls find fields by name when the data set opens.

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "field.h"
#include "order_sample.h"
#include "record.h"

class DataSource;
class DataLink;

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(const QString& name, QObject* parent = nullptr);
    ~DataSet() override;

    const QString& name() const { return name_; }  // component name: "Table1", "Query1"
    State state() const { return state_; }
    bool active() const { return state_ != State::Inactive; }
    bool pending() const { return state_ == State::Edit || state_ == State::Insert; }

    void open();   // binds fields, reads the first record; a failure leaves it closed
    void close();  // discards a pending record, frees the lock

    // Navigation (each settles a pending record first).
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);  // returns how far it moved
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool isEmpty() const;

    // Editing.
    void insert();   // new record before the current one
    void append();   // new record at the end
    void edit();     // re-read with a write lock; on an empty data set: insert
    void post();     // no-op while browsing
    void cancel();   // no-op while browsing
    void remove();   // editing: deletes the stored row; inserting: discards the new record
    void refresh();  // re-read from the database keeping the position
    void settle();   // post if changed, discard if unchanged (no-op while browsing)
    bool modified() const { return !changedColumns_.empty(); }
    virtual bool modifiable() const = 0;

    // Fields, in declared order.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const { return *fields_[index]; }
    Field* findField(const QString& name) const;  // without regard to case
    Field& fieldByName(const QString& name) const;  // DataError "%s: Field '%s' not found"

    // Stored rows next to the current record in display order, for grids: `forward` gives the
    // rows after it, otherwise the rows before it, nearest first. While inserting, the new
    // record's place is before the row it was inserted at (or at the end when appended).
    std::vector<Record> neighbours(int count, bool forward);

    // Where the current record stands in the order, for a scroll bar: 0 the first, 1 the last.
    // The moves keep count of it; the middle is known once the order is measured, until then
    // only the ends are. Writes made elsewhere shift it by as many rows.
    std::optional<double> place() const;
    // How many records the order holds, once measured.
    std::optional<std::int64_t> measuredCount() const { return sample_.count(); }
    // Measures the order a query at a time until done or `budget` is spent; true when done.
    // A move or a new range starts it again only when the rows themselves changed.
    bool measureOrder(std::chrono::nanoseconds budget);
    // Moves (settling first) to the record at `fraction` (0 to 1) of the measured order.
    void moveToPlace(double fraction);

    // Used by Field.
    const FieldValue& currentValue(const Field& field) const;
    void setFieldValue(Field& field, const FieldValue& value);

    // Used by DataSource.
    void attach(DataSource* source);
    void detach(DataSource* source);

    // Master/detail: details settle before every master action.
    void addDetail(DataSet* detail);
    void removeDetail(DataSet* detail);

protected:
    // Record access the subclasses provide; records are in display order.
    virtual void doOpen() = 0;  // binds fields_ and sets columnCount_; throws, changing nothing

    virtual void doClose() = 0;
    virtual std::optional<Record> doFirst() = 0;
    virtual std::optional<Record> doLast() = 0;
    virtual std::vector<Record> doNext(const Record& from, int count) = 0;
    virtual std::vector<Record> doPrior(const Record& from, int count) = 0;
    virtual std::optional<Record> doFetch(const Record& record) = 0;
    // The record `distance` (1 or more) places after `from`; nullopt past the end.
    virtual std::optional<Record> doSkip(const Record& from, std::int64_t distance);
    virtual void doLock(const Record&) {}
    virtual void doUnlock() {}
    // The lock with the record as doFetch() gives it; a failure leaves nothing locked.
    virtual std::optional<Record> doLockAndFetch(const Record& record);
    // What a write stored: the record's id and, when the storage returned it with the write,
    // the record as doFetch() would give it (otherwise the data set fetches it).
    struct Written {
        std::int64_t id = 0;
        std::optional<Record> stored;
    };
    virtual Written doInsert(const Record& record) = 0;
    // The lock, if any, goes right after: the write may free it on its way.
    virtual std::optional<Record> doUpdate(const Record& record) = 0;
    virtual void doRemove(const Record& record) = 0;
    virtual void initNewRecord(Record&) {}  // detail tables copy the master's link value
    // Whether writing this field of the master moves this detail to other rows.
    virtual bool followsField(const Field&) const { return false; }

    // The columns written to the pending record since it became pending: a save writes these
    // and leaves every other stored value as it was.
    const std::vector<int>& changedColumns() const { return changedColumns_; }

    // The rows changed underneath (a detail's new range): back to the first, nothing pending.
    void resync();

    // Notifications to every link of every attached data source.
    void notifyActive();
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecord(Field* field);
    void notifyEditing();
    virtual void afterScroll() {}  // details follow the master

    std::vector<std::unique_ptr<Field>> fields_;
    int columnCount_ = 0;  // columns in a record

private:
    template <class Call> void forEachLink(Call call);
    void checkActive() const;
    void checkModifiable() const;
    void beginInsert(bool atEnd);
    void updateRecord();      // controls write their text
    void settleDetails();
    void checkRequired();
    void leavePending();      // back to browsing without writing
    // The record to stand on when `record` is gone: the next one, else the prior one.
    std::optional<Record> nearest(const Record& record);
    void placeAt(std::int64_t index, bool fromEnd);
    OrderSample::Skip skipper();

    QString name_;
    State state_ = State::Inactive;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<int> changedColumns_;  // columns written to the pending record, in order
    std::optional<Record> current_;       // the stored current record (empty data set: none)
    Record buffer_;                        // the pending record while editing or inserting
    std::optional<Record> insertAnchor_;  // inserting: the record the new one stands before
    std::vector<DataSource*> sources_;
    std::vector<DataSet*> details_;
    // The current record's place: records before it, or after it when counted from the end.
    std::int64_t placeIndex_ = 0;
    bool placeFromEnd_ = false;
    OrderSample sample_;
};
