/*
 * Runs the data set's state machine over the record access its subclass supplies. A move, edit or
 * post first checks the state and settles the details and any pending record. It then calls the
 * do* hooks, and only afterwards updates current_, bof_/eof_ and the place, then notifies every
 * link. current_ is the stored record, and buffer_ is the record being edited or inserted;
 * currentValue reads the buffer while one is pending. The place counts rows from whichever end the
 * last move came from, and the order sample turns it into a scroll fraction once measured.
 */
#include "data_set.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data_link.h"
#include "data_messages.h"
#include "data_source.h"
#include "errors.h"

namespace {

// A fields-without-a-row read returns this by reference; being static, it never dangles.
const FieldValue& emptyValue() {
    static const FieldValue empty;
    return empty;
}

}  // namespace

DataSet::DataSet(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    setObjectName(name);
}

DataSet::~DataSet() {
    // Subclasses close themselves; here the sources forget this data set.
    const auto sources = sources_;
    // Works on a copy, so the loop stays valid if clearing a source's data set removes it from
    // sources_ meanwhile.
    for (DataSource* source : sources) source->setDataSet(nullptr);
}

// ---- Notifications -------------------------------------------------------------------------

template <class Call>
void DataSet::forEachLink(Call call) {
    // Copies: a link may attach or detach others while it hears the news.
    const auto sources = sources_;
    for (DataSource* source : sources) {
        const auto links = source->links();
        for (DataLink* link : links) call(link);
    }
}

void DataSet::notifyActive() { forEachLink([](DataLink* l) { l->activeChanged(); }); }
void DataSet::notifyDataSetChanged() { forEachLink([](DataLink* l) { l->dataSetChanged(); }); }
void DataSet::notifyScrolled() { forEachLink([](DataLink* l) { l->dataSetScrolled(); }); }
void DataSet::notifyRecord(Field* field) { forEachLink([field](DataLink* l) { l->recordChanged(field); }); }
void DataSet::notifyEditing() { forEachLink([](DataLink* l) { l->editingChanged(); }); }

void DataSet::attach(DataSource* source) {
    // Attaching twice keeps one entry, so links hear each notification once per source.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void DataSet::detach(DataSource* source) { std::erase(sources_, source); }

void DataSet::addDetail(DataSet* detail) {
    if (std::find(details_.begin(), details_.end(), detail) == details_.end())
        details_.push_back(detail);
}

void DataSet::removeDetail(DataSet* detail) { std::erase(details_, detail); }

// ---- Opening and closing -------------------------------------------------------------------

void DataSet::open() {
    // Opening an open data set does nothing and does not re-read.
    if (active()) return;
    // If reading the first row fails, doClose undoes doOpen and the error goes on with the state
    // still Inactive.
    doOpen();
    std::optional<Record> first;
    try {
        first = doFirst();
    } catch (...) {
        doClose();
        throw;
    }
    // State changes only after both steps succeed; an empty result leaves bof and eof both true.
    state_ = State::Browse;
    current_ = std::move(first);
    bof_ = true;
    eof_ = !current_;
    changedColumns_.clear();
    // An open discards any earlier measurement of the order.
    sample_.reset();
    placeAt(0, false);
    notifyActive();
}

void DataSet::close() {
    if (!active()) return;
    doUnlock();
    doClose();
    state_ = State::Inactive;
    current_.reset();
    buffer_ = {};
    insertAnchor_.reset();
    changedColumns_.clear();
    bof_ = eof_ = true;
    sample_.reset();
    placeAt(0, false);
    notifyActive();
}

void DataSet::checkActive() const {
    if (!active()) throw DataError(datamsg::closedDataSet(name_));
}

void DataSet::checkModifiable() const {
    if (!modifiable()) throw DataError(datamsg::readOnlyDataSet(name_));
}

// Inserting into an empty set has no current_, yet it is not empty: there is a record being
// entered.
bool DataSet::isEmpty() const { return !current_ && state_ != State::Insert; }

// ---- Moving --------------------------------------------------------------------------------

void DataSet::first() {
    checkActive();
    // Details settle before this set, so their pending rows are posted while their master is still
    // current.
    settleDetails();
    settle();
    current_ = doFirst();
    bof_ = true;
    eof_ = !current_;
    placeAt(0, false);
    notifyScrolled();
    afterScroll();
}

void DataSet::last() {
    checkActive();
    settleDetails();
    settle();
    current_ = doLast();
    eof_ = true;
    // Standing on the last row; only an empty set also sets bof.
    bof_ = !current_;
    placeAt(0, true);
    notifyScrolled();
    afterScroll();
}

void DataSet::next() { moveBy(1); }

void DataSet::prior() { moveBy(-1); }

int DataSet::moveBy(int distance) {
    checkActive();
    settleDetails();
    settle();
    // With no current record there is nothing to move from: both ends are set and the move counts
    // 0.
    if (!current_) {
        bof_ = eof_ = true;
        return 0;
    }
    if (distance == 0) return 0;

    const bool forward = distance > 0;
    const int wanted = forward ? distance : -distance;
    // One call reads the whole run of rows, and the last one is where the move lands. For example,
    // moveBy(3) with 2 rows after gives moved 2, eof true, standing on the second.
    std::vector<Record> rows = forward ? doNext(*current_, wanted) : doPrior(*current_, wanted);
    const int moved = static_cast<int>(rows.size());
    if (forward) {
        eof_ = moved < wanted;
        if (moved > 0) bof_ = false;
    } else {
        bof_ = moved < wanted;
        if (moved > 0) eof_ = false;
    }
    if (moved > 0) {
        current_ = std::move(rows.back());
        // The index grows when moving away from the end it counts from and shrinks when moving
        // toward it. From the start, index 5 moved forward 2 gives 7; counted from the end, the
        // same move gives 3.
        placeAt(placeIndex_ + (forward != placeFromEnd_ ? moved : -moved), placeFromEnd_);
        notifyScrolled();
        afterScroll();
    }
    // Signed, so callers see the direction and any shortfall: -1 means one row back, even if 3
    // were asked for.
    return forward ? moved : -moved;
}

std::vector<Record> DataSet::neighbours(int count, bool forward) {
    if (!active() || count <= 0) return {};
    if (state_ != State::Insert) {
        if (!current_) return {};
        return forward ? doNext(*current_, count) : doPrior(*current_, count);
    }

    // The new record stands before its anchor, or after the last row when appended.
    if (insertAnchor_) {
        // Backward from a new record, the rows come from before its anchor, since the new record
        // stands in front of it.
        if (!forward) return doPrior(*insertAnchor_, count);
        // Forward, the anchor itself comes first, then count - 1 more rows after it.
        std::vector<Record> rows{*insertAnchor_};
        auto more = doNext(*insertAnchor_, count - 1);
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }
    // Appended, nothing follows; backward, the rows start with the last stored row.
    if (forward) return {};
    std::optional<Record> lastRow = doLast();
    if (!lastRow) return {};
    std::vector<Record> rows{*lastRow};
    auto more = doPrior(*lastRow, count - 1);
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::optional<Record> DataSet::nearest(const Record& record) {
    auto after = doNext(record, 1);
    if (!after.empty()) return std::move(after.front());
    auto before = doPrior(record, 1);
    if (!before.empty()) return std::move(before.front());
    return std::nullopt;
}

void DataSet::resync() {
    if (!active()) return;
    leavePending();
    // Any pending record is dropped rather than settled, since the rows themselves changed.
    current_ = doFirst();
    bof_ = true;
    eof_ = !current_;
    sample_.reset();
    placeAt(0, false);
    notifyDataSetChanged();
    afterScroll();
}

// ---- Places in the order ------------------------------------------------------------------

void DataSet::placeAt(std::int64_t index, bool fromEnd) {
    // Clamps below at 0; for example, a remove at the end counted from the end gives -1, which
    // becomes 0.
    placeIndex_ = std::max<std::int64_t>(0, index);
    placeFromEnd_ = fromEnd;
}

std::optional<double> DataSet::place() const {
    // At an end no count is needed: index 0 is 0.0 from the start and 1.0 from the end.
    if (placeIndex_ == 0) return placeFromEnd_ ? 1.0 : 0.0;
    const std::optional<std::int64_t> count = sample_.count();
    // Until the order is measured, or with fewer than two records, a middle place has no value.
    if (!count || *count < 2) return std::nullopt;
    const std::int64_t lastPlace = *count - 1;
    const std::int64_t index = placeFromEnd_ ? lastPlace - placeIndex_ : placeIndex_;
    // For example, count 11 gives lastPlace 10, and index 3 from the end is place 7, so 0.7. The
    // clamp covers writes made elsewhere that leave the index beyond the count.
    return std::clamp(static_cast<double>(index) / static_cast<double>(lastPlace), 0.0, 1.0);
}

OrderSample::Skip DataSet::skipper() {
    // The lambda captures this, so it is valid only while this data set lives.
    return [this](const Record& from, std::int64_t distance) { return doSkip(from, distance); };
}

std::optional<Record> DataSet::doSkip(const Record& from, std::int64_t distance) {
    // doNext takes an int, so distances above its range, or below 1, give nullopt rather than a
    // wrapped count.
    if (distance < 1 || distance > std::numeric_limits<int>::max()) return std::nullopt;
    std::vector<Record> rows = doNext(from, static_cast<int>(distance));
    // A short run means the target lies past the end.
    if (static_cast<std::int64_t>(rows.size()) < distance) return std::nullopt;
    return std::move(rows.back());
}

bool DataSet::measureOrder(std::chrono::nanoseconds budget) {
    if (!active()) return true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    if (!sample_.started()) sample_.start(doFirst());
    const OrderSample::Skip skip = skipper();
    while (!sample_.complete() && std::chrono::steady_clock::now() < deadline) sample_.advance(skip);
    return sample_.complete();
}

void DataSet::moveToPlace(double fraction) {
    checkActive();
    settleDetails();
    settle();
    const std::optional<std::int64_t> count = sample_.count();
    // Does nothing before measuring, on an empty order, or for a NaN or infinite fraction.
    if (!count || *count == 0 || !std::isfinite(fraction)) return;
    const std::int64_t lastPlace = *count - 1;
    // For example, count 101 and fraction 0.25 give target 25; a fraction of 1.5 clamps to 100,
    // the last.
    const std::int64_t target =
        std::clamp<std::int64_t>(std::llround(fraction * static_cast<double>(lastPlace)), 0, lastPlace);
    // The ends go through first() and last(), so bof and eof are set the way those moves set them.
    if (target == 0) return first();
    if (target == lastPlace) return last();
    std::optional<Record> found = sample_.recordAt(target, skipper());
    if (!found) return last();  // rows removed elsewhere since the order was measured
    current_ = std::move(found);
    // A middle record stands away from both ends.
    bof_ = eof_ = false;
    placeAt(target, false);
    notifyScrolled();
    afterScroll();
}

// ---- Editing -------------------------------------------------------------------------------

void DataSet::insert() { beginInsert(false); }

void DataSet::append() { beginInsert(true); }

void DataSet::beginInsert(bool atEnd) {
    checkActive();
    checkModifiable();
    settleDetails();
    settle();

    std::optional<Record> anchor;
    if (atEnd) {
        anchor = doLast();  // where the data set stands again if the new record is cancelled
    } else {
        // With an empty set there is no anchor, so the new record is placed as if appended.
        anchor = current_;
    }
    Record fresh;
    // Every column starts empty, then the subclass fills in its defaults.
    fresh.values.assign(static_cast<std::size_t>(columnCount_), FieldValue{});
    initNewRecord(fresh);

    if (atEnd) {
        // Appending stands on the last stored row, so a cancel returns there.
        current_ = anchor;
        insertAnchor_.reset();
        bof_ = false;
        eof_ = true;
        placeAt(0, true);
    } else {
        insertAnchor_ = std::move(anchor);
    }
    buffer_ = std::move(fresh);
    changedColumns_.clear();
    state_ = State::Insert;
    notifyEditing();
    notifyDataSetChanged();
}

void DataSet::edit() {
    checkActive();
    // Already editing or inserting: edit does nothing.
    if (pending()) return;
    checkModifiable();
    if (!current_) {
        insert();
        return;
    }
    settleDetails();

    // Re-reads under the lock, so the edit starts from the stored values rather than the copy on
    // screen.
    std::optional<Record> fresh = doLockAndFetch(*current_);
    if (!fresh) {
        doUnlock();
        throw DataError(datamsg::recordGone(name_));
    }
    // Controls are told about every field (nullptr) only when the re-read differs from what they
    // show.
    const bool changedMeanwhile = fresh->values != current_->values;
    current_ = *fresh;
    buffer_ = std::move(*fresh);
    changedColumns_.clear();
    state_ = State::Edit;
    notifyEditing();
    if (changedMeanwhile) notifyRecord(nullptr);
}

std::optional<Record> DataSet::doLockAndFetch(const Record& record) {
    doLock(record);
    // A failed fetch unlocks before rethrowing, so a failed lock-and-fetch holds no lock.
    try {
        return doFetch(record);
    } catch (...) {
        doUnlock();
        throw;
    }
}

void DataSet::updateRecord() { forEachLink([](DataLink* l) { l->updateData(); }); }

void DataSet::settleDetails() {
    const auto details = details_;
    for (DataSet* detail : details) detail->settle();
}

void DataSet::checkRequired() {
    for (const auto& field : fields_) {
        // Reports only the first required field that has no value; links are asked in turn until
        // one takes focus for it.
        if (!field->required() || !field->isNull()) continue;
        bool focused = false;
        forEachLink([&](DataLink* l) {
            if (!focused) focused = l->focusField(field.get());
        });
        throw DataError(datamsg::mustHaveValue(field->name()));
    }
}

void DataSet::settle() {
    if (!pending()) return;
    // Controls write their text first, so modified() sees typing that has not yet been stored.
    updateRecord();
    if (modified())
        post();
    else
        cancel();
}

void DataSet::post() {
    checkActive();
    if (!pending()) return;
    updateRecord();
    settleDetails();
    checkRequired();

    // An edit keeps the buffer's id; an insert takes the id the storage assigned.
    std::int64_t id = buffer_.id;
    std::optional<Record> stored;
    if (state_ == State::Insert) {
        Written inserted = doInsert(buffer_);
        id = inserted.id;
        stored = std::move(inserted.stored);
        // The measured count moves with the new row, keeping place() in step without measuring
        // again.
        sample_.adjustCount(1);
    } else {
        stored = doUpdate(buffer_);
    }

    // Written: from here on the data set browses, whatever the re-read finds.
    Record written = std::move(buffer_);
    written.id = id;
    const std::optional<Record> fallback =
        state_ == State::Insert ? (insertAnchor_ ? insertAnchor_ : current_) : current_;
    doUnlock();
    state_ = State::Browse;
    changedColumns_.clear();
    buffer_ = {};
    insertAnchor_.reset();
    current_ = written;

    // The written row may have left the rows shown (a detail row given another key). The post
    // stands whatever reading it back meets: a failed read shows the record as it was written,
    // never a failure that would have the user post it a second time.
    std::optional<Record> reread = std::move(stored);
    try {
        // Tries the written row by id, then the earlier position, then the written row's nearest
        // neighbour.
        if (!reread) reread = doFetch(written);
        if (!reread && fallback) reread = doFetch(*fallback);
        if (!reread) reread = nearest(written);
    } catch (const std::exception&) {
        reread = std::move(written);
    }
    current_ = std::move(reread);
    // Finding nothing sets both ends.
    bof_ = eof_ = !current_;
    notifyEditing();
    notifyDataSetChanged();
    afterScroll();
}

void DataSet::leavePending() {
    // Sends only the editing notice; each caller sends its own data-changed notice.
    if (!pending()) return;
    doUnlock();
    state_ = State::Browse;
    changedColumns_.clear();
    buffer_ = {};
    insertAnchor_.reset();
    notifyEditing();
}

void DataSet::cancel() {
    checkActive();
    if (!pending()) return;
    settleDetails();
    const bool wasInsert = state_ == State::Insert;
    // An insert into an empty set has nothing stored to return to, so both ends are set.
    if (wasInsert && !current_ && !insertAnchor_) bof_ = eof_ = true;
    leavePending();
    notifyDataSetChanged();
    // Only a cancelled insert moves the position back, so only then do the details follow.
    if (wasInsert) afterScroll();
}

void DataSet::remove() {
    checkActive();
    // Removing a record being inserted just discards it; nothing is stored or locked.
    if (state_ == State::Insert) {
        settleDetails();
        leavePending();
        notifyDataSetChanged();
        afterScroll();
        return;
    }
    checkModifiable();
    if (!current_) throw DataError(datamsg::emptyDataSet(name_));
    settleDetails();

    // Neighbours are read before the delete, while the current record can still position the read.
    auto after = doNext(*current_, 1);
    auto before = after.empty() ? doPrior(*current_, 1) : std::vector<Record>{};
    // A record another user is editing is not deleted under them.
    const bool locked = state_ == State::Edit;
    // While editing, the edit's lock covers the delete and leavePending frees it; otherwise a lock
    // is taken and freed around the delete alone.
    if (!locked) doLock(*current_);
    try {
        doRemove(*current_);
    } catch (...) {
        if (!locked) doUnlock();
        throw;
    }
    if (!locked) doUnlock();
    sample_.adjustCount(-1);

    // The next record takes the removed one's place counted from the start; the prior one is
    // the last.
    if (!after.empty()) {
        current_ = std::move(after.front());
        // Counted from the start, the next row takes the same index; counted from the end, it is
        // one nearer, so index 4 becomes 3.
        placeAt(placeIndex_ - (placeFromEnd_ ? 1 : 0), placeFromEnd_);
    } else if (!before.empty()) {
        current_ = std::move(before.front());
        placeAt(0, true);
    } else {
        current_.reset();
        placeAt(0, false);
    }
    bof_ = eof_ = !current_;
    leavePending();
    notifyDataSetChanged();
    afterScroll();
}

void DataSet::refresh() {
    checkActive();
    settleDetails();
    settle();
    std::optional<Record> reread;
    if (current_) {
        // Re-reads the current row; if it is gone, its nearest neighbour takes its place.
        reread = doFetch(*current_);
        if (!reread) reread = nearest(*current_);
    } else {
        // With no current record, a refresh reads from the start, picking up rows added since.
        reread = doFirst();
        bof_ = true;
    }
    current_ = std::move(reread);
    if (!current_) bof_ = eof_ = true;
    notifyDataSetChanged();
    afterScroll();
}

// ---- Fields --------------------------------------------------------------------------------

Field* DataSet::findField(const QString& name) const {
    for (const auto& field : fields_)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0) return field.get();
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const {
    if (Field* field = findField(name)) return *field;
    throw DataError(datamsg::fieldNotFound(name_, name));
}

const FieldValue& DataSet::currentValue(const Field& field) const {
    const int column = field.columnIndex();
    // The buffer while pending, the stored record while browsing; with neither, or with a column
    // out of range, the shared empty value.
    const Record* row = pending() ? &buffer_ : (current_ ? &*current_ : nullptr);
    if (!row || column < 0 || column >= static_cast<int>(row->values.size())) return emptyValue();
    return row->values[static_cast<std::size_t>(column)];
}

void DataSet::setFieldValue(Field& field, const FieldValue& value) {
    if (!pending()) throw DataError(datamsg::notEditing(name_));
    const int column = field.columnIndex();
    // A field of another data set, or one outside the buffer's columns, is reported as not found.
    if (field.dataSet() != this || column < 0 || column >= static_cast<int>(buffer_.values.size()))
        throw DataError(datamsg::fieldNotFound(name_, field.name()));

    // A detail following this field finishes its row before it moves to other rows.
    const auto details = details_;
    for (DataSet* detail : details)
        if (detail->followsField(field)) detail->settle();

    buffer_.values[static_cast<std::size_t>(column)] = value;
    // Each column is listed once, in the order it was first written.
    if (std::find(changedColumns_.begin(), changedColumns_.end(), column) == changedColumns_.end())
        changedColumns_.push_back(column);
    notifyRecord(&field);
}
