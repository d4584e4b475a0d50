/*
 * Runs a query data set against the storage named by databaseName_. doOpen turns the cursor's
 * columns into fields bound by index, and each move hands rows_ to the cursorrecords helpers.
 * Writes always throw DataError. Editing the SQL closes the query first, and openStreamed marks
 * only the one open it performs as streamed.
 */
#include "query.h"

#include "cursor_records.h"
#include "data_messages.h"
#include "default_session.h"
#include "engine/storage.h"
#include "engine/row_cursor.h"
#include "engine/session.h"
#include "errors.h"

namespace {

// Integer columns become AutoIncrement fields just as auto-increment ones do. Char keeps the
// column's size, and Other becomes text of 255 characters.
FieldDef fieldFor(const engine::Column& column) {
    using engine::ColumnType;
    constexpr int kOtherTextSize = 255;
    FieldDef def;
    def.name = QString::fromStdString(column.name);
    switch (column.type) {
    case ColumnType::AutoIncrement:
    case ColumnType::Integer: def.kind = FieldKind::AutoIncrement; break;
    case ColumnType::Number: def.kind = FieldKind::Number; break;
    case ColumnType::Money: def.kind = FieldKind::Money; break;
    case ColumnType::Char:
        def.kind = FieldKind::Text;
        def.size = column.size;
        break;
    case ColumnType::Other:
        def.kind = FieldKind::Text;
        def.size = kOtherTextSize;
        break;
    }
    return def;
}

}  // namespace

Query::Query(const QString& name, QObject* parent) : DataSet(name, parent) {}

Query::~Query() {
    // close() can throw from a listener; the catch keeps the exception from leaving the
    // destructor.
    try {
        close();
    } catch (...) {
        // Closing discards; a failing listener has nothing left to tell.
    }
}

void Query::clearSql() {
    close();
    sql_.clear();
}

void Query::addSql(const QString& line) {
    close();
    sql_.append(line);
}

void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines;
}

QString Query::sqlText() const {
    QString text;
    // An empty list gives an empty text.
    for (const QString& line : sql_) text += line + QStringLiteral("\r\n");
    return text;
}

void Query::execSQL() {
    // Runs on the storage directly without opening the data set, so the fields and the cursor stay
    // as they are.
    defaultSession().storage(databaseName_.toStdString()).execute(sqlText().toStdString());
}

void Query::doOpen() {
    engine::Storage& database = defaultSession().storage(databaseName_.toStdString());
    const std::string sql = sqlText().toStdString();
    std::unique_ptr<engine::RowCursor> rows =
        streamed_ ? database.streamQuery(sql) : database.openQuery(sql);

    // The fields are built in a local vector, and the members change only after all of them are
    // made. An exception from the engine therefore leaves the previous fields, count and cursor
    // untouched.
    std::vector<std::unique_ptr<Field>> fields;
    const auto& columns = rows->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        fields.push_back(std::make_unique<Field>(this, fieldFor(columns[i])));
        fields.back()->bindColumn(static_cast<int>(i));
    }
    fields_ = std::move(fields);
    columnCount_ = static_cast<int>(columns.size());
    rows_ = std::move(rows);
}

void Query::openStreamed() {
    streamed_ = true;
    // The guard clears streamed_ on leaving, even when open() throws, so later opens read whole.
    struct Reset {
        bool& streamed;
        ~Reset() { streamed = false; }
    } reset{streamed_};
    open();
}

void Query::releaseRows() {
    // Does nothing while the query is closed.
    if (rows_) rows_->release();
}

void Query::doClose() {
    // The fields stay until the next open, so a control still holding one finds no row.
    rows_.reset();
    columnCount_ = 0;
}

// The moves dereference rows_, so they hold only between doOpen and doClose.
std::optional<Record> Query::doFirst() { return cursorrecords::first(*rows_); }

std::optional<Record> Query::doLast() { return cursorrecords::last(*rows_); }

std::vector<Record> Query::doNext(const Record& from, int count) {
    return cursorrecords::next(*rows_, from, count);
}

std::vector<Record> Query::doPrior(const Record& from, int count) {
    return cursorrecords::prior(*rows_, from, count);
}

std::optional<Record> Query::doFetch(const Record& record) {
    return cursorrecords::fetch(*rows_, record);
}

std::optional<Record> Query::doSkip(const Record& from, std::int64_t distance) {
    return cursorrecords::skip(*rows_, from, distance);
}

DataSet::Written Query::doInsert(const Record&) { throw DataError(datamsg::readOnlyDataSet(name())); }

std::optional<Record> Query::doUpdate(const Record&) { throw DataError(datamsg::readOnlyDataSet(name())); }

void Query::doRemove(const Record&) { throw DataError(datamsg::readOnlyDataSet(name())); }
