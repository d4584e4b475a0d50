#include "server_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace engine {
namespace {

// The server's type identifiers of its whole and floating numbers.
bool isWholeType(unsigned type) { return type == 20 || type == 21 || type == 23; }
bool isFloatType(unsigned type) { return type == 700 || type == 701 || type == 1700; }

// A plain decimal of at most 15 digits, the common case, read without from_chars: its digits
// as a whole number and the power of ten below them are both exact doubles, so one division
// rounds it exactly as reading the text does. Anything else: none.
std::optional<double> plainDecimal(std::string_view text) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++decimals;
    }
    if (count == 0 || (point && decimals == 0)) return std::nullopt;
    const double value = static_cast<double>(digits) / kPowers[decimals];
    return negative ? -value : value;
}

std::optional<double> parseDouble(std::string_view text) {
    if (const auto plain = plainDecimal(text)) return plain;
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    if (text == "NaN") return std::nan("");
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<std::string> serverText(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* real = std::get_if<double>(&value)) {
        if (std::isnan(*real)) return "NaN";
        if (std::isinf(*real)) return *real > 0 ? "Infinity" : "-Infinity";
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);  // shortest exact
        return std::string(buffer, result.ptr);
    }
    return std::nullopt;
}

ValueView viewFromServer(std::optional<std::string_view> text, ColumnType type, unsigned serverType) {
    if (!text) return {};
    switch (type) {
    case ColumnType::AutoIncrement:
    case ColumnType::Integer:
        if (const auto whole = parseWhole(*text)) return *whole;
        break;
    case ColumnType::Number:
    case ColumnType::Money:
        if (const auto real = parseDouble(*text)) return *real;
        break;
    case ColumnType::Char:
        return *text;
    case ColumnType::Other:
        if (isWholeType(serverType))
            if (const auto whole = parseWhole(*text)) return *whole;
        if (isFloatType(serverType))
            if (const auto real = parseDouble(*text)) return *real;
        break;
    }
    return *text;
}

Value valueFromServer(std::optional<std::string_view> text, ColumnType type, unsigned serverType) {
    return std::visit(
        [](const auto& read) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(read)>, std::string_view>)
                return std::string(read);
            else
                return read;
        },
        viewFromServer(text, type, serverType));
}

}  // namespace engine
