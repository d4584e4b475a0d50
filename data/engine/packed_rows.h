#pragma once
// Rows of values packed one after another into one buffer: a kept result costs about the bytes
// of its values rather than a variant per value and an allocation per text.

#include <cstddef>
#include <string>
#include <vector>

#include "value.h"

namespace engine {

// One row's values appended to `bytes` in the packed form, and read back from where it starts.
void packRow(std::string& bytes, const std::vector<Value>& row);
void packRow(std::string& bytes, const std::vector<ValueView>& row);
std::vector<Value> unpackRow(const char* at);

class PackedRows {
public:
    void append(const std::vector<Value>& row);
    void append(const std::vector<ValueView>& row);
    // Room for `rows` rows in all, each about the size of those appended so far.
    void reserveLike(std::size_t rows);
    std::size_t size() const { return starts_.size(); }
    std::vector<Value> row(std::size_t index) const;  // requires index < size()

private:
    std::string bytes_;
    std::vector<std::size_t> starts_;  // where each row begins in bytes_
};

}  // namespace engine
