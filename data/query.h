#pragma once
// A query data set: SQL lines sent to the engine each ended by "\r\n". SELECTs give a
// read-only result whose fields are made from the engine's columns (names without regard to
// case); execSQL runs a statement that returns no rows. Changing the lines closes the query.
// A table's rows in the order of an indexed column are read a screen at a time by keyset;
// any other result is read whole when the query opens, into a temporary file rather than
// memory. Either way no statement stays open, unless the query is streamed (openStreamed).

#include <QStringList>
#include <memory>

#include "data_set.h"

namespace engine { class RowCursor; }

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(const QString& name, QObject* parent = nullptr);
    ~Query() override;

    void setDatabaseName(const QString& name) { databaseName_ = name; }
    const QString& databaseName() const { return databaseName_; }

    const QStringList& sql() const { return sql_; }
    void clearSql();                  // closes an open query
    void addSql(const QString& line); // closes an open query
    void setSql(const QStringList& lines);
    QString sqlText() const;          // every line followed by "\r\n"

    void execSQL();
    bool modifiable() const override { return false; }

    // Opens as open() does, but the result is read as the moves reach its rows instead of
    // whole, holding its statement (on a server, the connection) until the last row is read,
    // the query closes or releaseRows() is called. Whoever opens a query so releases it before
    // letting the event loop run, so a reader never holds up a writer. Later opens read whole.
    void openStreamed();
    // Reads the rows not yet read and lets go of the statement; the moves go on as before.
    void releaseRows();

protected:
    void doOpen() override;
    void doClose() override;
    std::optional<Record> doFirst() override;
    std::optional<Record> doLast() override;
    std::vector<Record> doNext(const Record& from, int count) override;
    std::vector<Record> doPrior(const Record& from, int count) override;
    std::optional<Record> doFetch(const Record& record) override;
    std::optional<Record> doSkip(const Record& from, std::int64_t distance) override;
    Written doInsert(const Record& record) override;
    std::optional<Record> doUpdate(const Record& record) override;
    void doRemove(const Record& record) override;

private:
    QString databaseName_;
    QStringList sql_;
    bool streamed_ = false;
    std::unique_ptr<engine::RowCursor> rows_;
};
