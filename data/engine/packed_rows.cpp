#include "packed_rows.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// Each value is a kind byte, then 8 bytes for a number, or a length and the bytes for a text.
enum Kind : char { kEmpty, kWhole, kFloat, kText };

template <class T>
void put(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T take(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace

void packRow(std::string& bytes, const std::vector<Value>& row) {
    put(bytes, static_cast<std::uint32_t>(row.size()));
    for (const Value& value : row) {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            bytes += kWhole;
            put(bytes, *whole);
        } else if (const auto* real = std::get_if<double>(&value)) {
            bytes += kFloat;
            put(bytes, *real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            bytes += kText;
            put(bytes, static_cast<std::uint64_t>(text->size()));
            bytes += *text;
        } else {
            bytes += kEmpty;
        }
    }
}

std::vector<Value> unpackRow(const char* at) {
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
    starts_.push_back(bytes_.size());
    packRow(bytes_, row);
}

std::vector<Value> PackedRows::row(std::size_t index) const {
    return unpackRow(bytes_.data() + starts_.at(index));
}

}  // namespace engine
