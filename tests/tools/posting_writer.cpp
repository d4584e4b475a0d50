// Another process that saves: posts products into a database one committed insert at a time
// and prints each one's number once the engine has acknowledged it, until its standard input
// closes or it has posted the number of rows it was given.
//   posting_writer FOLDER COUNT
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"

namespace {

bool inputClosed() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;  // readable means end of file: nothing is ever written
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::SqliteStorage database(argv[1]);
    const auto produto = database.openTable("produto.db");
    const long count = std::stol(argv[2]);
    for (long n = 1; n <= count && !inputClosed(); ++n) {
        std::vector<engine::Value> values(produto->columns().size());
        values[1] = std::string("posted ") + std::to_string(n);  // Produto
        values[3] = 1.0 * n;                                        // Valor
        produto->insert(values);
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
