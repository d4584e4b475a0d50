#include "server_values.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The server's type identifiers of its whole and floating numbers.
bool isWholeType(unsigned type) { return type == 20 || type == 21 || type == 23; }
bool isFloatType(unsigned type) { return type == 700 || type == 701 || type == 1700; }

std::optional<double> parseDouble(const std::string& text) {
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    if (text == "NaN") return std::nan("");
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::int64_t> parseWhole(const std::string& text) {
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

Value valueFromServer(const std::optional<std::string>& text, ColumnType type, unsigned serverType) {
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

}  // namespace engine
