/*
 * Each row is written as a 4-byte value count, then a kind byte and a payload per value, with
 * integers and doubles copied in the machine's own byte order. PackedRows appends every row to one
 * string and records where it starts; row() decodes from that offset back into Values.
 */
#include "packed_rows.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// Each value is a kind byte, then 8 bytes for a number, or a length and the bytes for a text.
enum Kind : char { kEmpty, kWhole, kFloat, kText };

// memcpy reads a value at any offset, since packed values are not aligned.
template <class T>
T take(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// Either kind of row: the alternatives stand in the same order (empty, whole, float, text).
template <class Row>
void packAny(std::string& bytes, const Row& row) {
    // The row's size first, so that it is written in place after one resize.
    std::size_t size = sizeof(std::uint32_t);
    // Worked size for {42, "ab", empty}: 4 + (1 + 8) + (1 + 8 + 2) + 1 = 25 bytes.
    for (const auto& value : row) {
        size += 1;
        if (const auto* text = std::get_if<3>(&value))
            size += sizeof(std::uint64_t) + text->size();
        else if (value.index() != 0)
            size += sizeof(std::int64_t);
    }
    std::size_t at = bytes.size();
    bytes.resize(at + size);
    // Taken after the resize, since the resize may move the buffer.
    char* out = bytes.data();
    const auto write = [&](const void* data, std::size_t length) {
        std::memcpy(out + at, data, length);
        at += length;
    };
    const auto rowSize = static_cast<std::uint32_t>(row.size());
    write(&rowSize, sizeof rowSize);
    for (const auto& value : row) {
        if (const auto* whole = std::get_if<1>(&value)) {
            out[at++] = kWhole;
            write(whole, sizeof *whole);
        } else if (const auto* real = std::get_if<2>(&value)) {
            out[at++] = kFloat;
            write(real, sizeof *real);
        } else if (const auto* text = std::get_if<3>(&value)) {
            out[at++] = kText;
            const auto length = static_cast<std::uint64_t>(text->size());
            write(&length, sizeof length);
            write(text->data(), text->size());
        } else {
            out[at++] = kEmpty;
        }
    }
}

}  // namespace

void packRow(std::string& bytes, const std::vector<Value>& row) { packAny(bytes, row); }

void packRow(std::string& bytes, const std::vector<ValueView>& row) { packAny(bytes, row); }

std::vector<Value> unpackRow(const char* at) {
    // The count read first sizes the vector; each value starts as the variant's first alternative,
    // which a kEmpty byte leaves as it is.
    std::vector<Value> values(take<std::uint32_t>(at));
    for (Value& value : values) {
        switch (*at++) {
        case kWhole: value = take<std::int64_t>(at); break;
        case kFloat: value = take<double>(at); break;
        case kText: {
            const auto length = static_cast<std::size_t>(take<std::uint64_t>(at));
            value = std::string(at, length);
            at += length;
            break;
        }
        default: break;
        }
    }
    return values;
}

void PackedRows::append(const std::vector<Value>& row) {
    // The offset is taken before packing, so it points at this row's count.
    starts_.push_back(bytes_.size());
    packRow(bytes_, row);
}

void PackedRows::append(const std::vector<ValueView>& row) {
    starts_.push_back(bytes_.size());
    packRow(bytes_, row);
}

void PackedRows::reserveLike(std::size_t rows) {
    // With no rows yet there is no size to go by, and a target no larger than the current count
    // needs nothing.
    if (starts_.empty() || rows <= starts_.size()) return;
    const std::size_t perRow = bytes_.size() / starts_.size();
    // Adds one eighth to the estimate: 10 rows in 500 bytes with rows = 100 give 50 bytes per row
    // and a reserve of 500 + 50 * 90 * 9 / 8 = 5562 bytes.
    bytes_.reserve(bytes_.size() + perRow * (rows - starts_.size()) * 9 / 8);
    starts_.reserve(rows);
}

std::vector<Value> PackedRows::row(std::size_t index) const {
    // starts_.at throws std::out_of_range for an index past the end.
    return unpackRow(bytes_.data() + starts_.at(index));
}

}  // namespace engine
