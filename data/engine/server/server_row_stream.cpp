#include "server_row_stream.h"

#include <optional>
#include <utility>

#include "server_catalog.h"
#include "server_connection.h"
#include "server_values.h"

namespace engine {
namespace {

class ServerRowStream : public RowStream {
public:
    ServerRowStream(std::shared_ptr<ServerConnection> connection, const std::string& sql,
                    const ColumnsOfResult& columnsOf)
        : connection_(std::move(connection)) {
        try {
            send(sql);
            read_ = columnsOf(*first_);
            if (!read_.unknownTables.empty()) {
                // A table made since the catalog was read: the server is asked for it once the
                // rows are let go, and the query sent again.
                stop();
                for (const unsigned table : read_.unknownTables) serverTableById(*connection_, table);
                send(sql);
                read_ = columnsOf(*first_);
            }
        } catch (...) {
            stop();
            throw;
        }
    }

    ~ServerRowStream() override { stop(); }

    const std::vector<Column>& columns() const override { return read_.columns; }

    bool next(std::vector<Value>& row) override {
        std::optional<ServerResult> result = std::exchange(first_, std::nullopt);
        if (!result) {
            if (!streaming_) return false;
            try {
                result = connection_->nextRow();
            } catch (...) {
                streaming_ = false;  // the connection ended the batch and its transaction
                throw;
            }
        }
        if (result->rows() == 0) {
            streaming_ = false;
            return false;
        }
        row.resize(read_.columns.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const int column = read_.sources[c];
            row[c] = valueFromServer(result->text(0, column), read_.columns[c].type,
                                     result->columnType(column));
        }
        return true;
    }

private:
    // The batch, up to the first row (or the end of an empty result).
    void send(const std::string& sql) {
        std::vector<ServerConnection::Command> commands{{"BEGIN READ ONLY", {}}};
        const bool readsCatalog = !connection_->catalog().loaded;
        if (readsCatalog)
            for (ServerConnection::Command& command : catalogCommands()) commands.push_back(command);
        commands.push_back({sql, {}});
        commands.push_back({"COMMIT", {}});
        const std::vector<ServerResult> before =
            connection_->sendRowByRow(commands, commands.size() - 2);
        streaming_ = true;
        if (readsCatalog) keepCatalog(*connection_, before[1], before[2]);
        try {
            first_ = connection_->nextRow();
        } catch (...) {
            streaming_ = false;
            throw;
        }
        streaming_ = first_->rows() > 0;
    }

    // Lets the rest of the rows go, if any are still coming.
    void stop() noexcept {
        first_.reset();
        if (std::exchange(streaming_, false)) connection_->abandonRows();
    }

    std::shared_ptr<ServerConnection> connection_;
    StreamColumns read_;
    std::optional<ServerResult> first_;  // read, not yet handed out
    bool streaming_ = false;             // rows may still come
};

}  // namespace

std::unique_ptr<RowStream> streamServerRows(std::shared_ptr<ServerConnection> connection,
                                            const std::string& sql, const ColumnsOfResult& columnsOf) {
    return std::make_unique<ServerRowStream>(std::move(connection), sql, columnsOf);
}

}  // namespace engine
