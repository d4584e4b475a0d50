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

void PackedRows::append(const std::vector<Value>& row) {
    starts_.push_back(bytes_.size());
    put(bytes_, static_cast<std::uint32_t>(row.size()));
    for (const Value& value : row) {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            bytes_ += kWhole;
            put(bytes_, *whole);
        } else if (const auto* real = std::get_if<double>(&value)) {
            bytes_ += kFloat;
            put(bytes_, *real);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            bytes_ += kText;
            put(bytes_, static_cast<std::uint64_t>(text->size()));
            bytes_ += *text;
        } else {
            bytes_ += kEmpty;
        }
    }
}

std::vector<Value> PackedRows::row(std::size_t index) const {
    const char* at = bytes_.data() + starts_.at(index);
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

}  // namespace engine
