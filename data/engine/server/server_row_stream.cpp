#include "server_row_stream.h"

#include "engine/engine_error.h"
#include "server_connection.h"
#include "server_values.h"

namespace engine {
namespace {

class ServerRowStream : public RowStream {
public:
    ServerRowStream(std::shared_ptr<ServerConnection> connection, const std::string& sql,
                    const ColumnsOfResult& columnsOf)
        : connection_(std::move(connection)) {
        connection_->exec("BEGIN READ ONLY");
        try {
            read_ = columnsOf(connection_->describe(sql));
            connection_->sendRowByRow(sql);
        } catch (...) {
            rollBack();
            throw;
        }
        streaming_ = true;
    }

    ~ServerRowStream() override {
        if (!streaming_) return;
        connection_->abandonRows();
        rollBack();
    }

    const std::vector<Column>& columns() const override { return read_.columns; }

    bool next(std::vector<Value>& row) override {
        if (!streaming_) return false;
        std::optional<ServerResult> result;
        try {
            result = connection_->nextRow();
            if (!result) {
                streaming_ = false;
                connection_->exec("COMMIT");
                return false;
            }
        } catch (...) {
            streaming_ = false;
            rollBack();
            throw;
        }
        row.resize(read_.columns.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const int column = read_.sources[c];
            row[c] = valueFromServer(result->value(0, column), read_.columns[c].type,
                                     result->columnType(column));
        }
        return true;
    }

private:
    void rollBack() noexcept {
        if (!connection_->connected()) return;
        try {
            connection_->exec("ROLLBACK");
        } catch (const EngineError&) {
        }
    }

    std::shared_ptr<ServerConnection> connection_;
    StreamColumns read_;
    bool streaming_ = false;
};

}  // namespace

std::unique_ptr<RowStream> streamServerRows(std::shared_ptr<ServerConnection> connection,
                                            const std::string& sql, const ColumnsOfResult& columnsOf) {
    return std::make_unique<ServerRowStream>(std::move(connection), sql, columnsOf);
}

}  // namespace engine
