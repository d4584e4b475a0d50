#pragma once
// Rows kept in the packed form in a temporary file that has no name (it goes when it is closed,
// also when the process dies), so a long result costs the file's pages rather than the
// process's memory: only where each row starts stays in memory. Where no temporary file can be
// made or written (TMPDIR, else /tmp), the rows stay in memory.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "value.h"

namespace engine {

class SpilledRows {
public:
    SpilledRows();
    ~SpilledRows();
    SpilledRows(const SpilledRows&) = delete;
    SpilledRows& operator=(const SpilledRows&) = delete;

    void append(const std::vector<Value>& row);
    std::size_t size() const { return starts_.size(); }
    // Requires index < size(). EngineError when the file cannot be read.
    std::vector<Value> row(std::size_t index) const;

    bool writing() const { return writing_; }  // false: the rows from now on stay in memory

private:
    void writeOut();

    int file_ = -1;
    bool writing_ = false;
    std::uint64_t written_ = 0;  // bytes in the file; the rows after them are in pending_
    std::string pending_;
    std::deque<std::uint64_t> starts_;  // where each row begins, counted over file and pending_
    mutable std::string reading_;
};

}  // namespace engine
