/*
 * Maps a column's declared SQL type text onto the engine's column kinds. The text is normalised
 * for case and white space first, so ' double   precision' matches "DOUBLE PRECISION". INTEGER
 * becomes AutoIncrement when the caller says the column auto-increments, CHAR and VARCHAR carry
 * their size, and any other type is Other with size 0.
 */
#include "column_types.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Upper-cases the text, folds each run of white space into one blank and drops blanks at both
// ends; 'varchar ( 20 )' gives 'VARCHAR ( 20 )'.
std::string normalised(const std::string& declared) {
    std::string text;
    for (char c : declared) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The size of "CHAR(n)" or "VARCHAR(n)" in a normalised type: n of 1 to 5 digits, a blank
// allowed before and inside the parentheses. None for any other type.
std::optional<int> characterSize(std::string_view type) {
    // The VAR prefix is optional, so 'VARCHAR(9)' and 'CHAR(9)' both give 9; a bare 'VAR' fails at
    // the CHAR check.
    if (type.starts_with("VAR")) type.remove_prefix(3);
    const auto take = [&type](std::string_view part) {
        if (!type.starts_with(part)) return false;
        type.remove_prefix(part.size());
        return true;
    };
    if (!take("CHAR")) return std::nullopt;
    take(" ");
    if (!take("(")) return std::nullopt;
    take(" ");
    int size = 0, digits = 0;
    for (; !type.empty() && std::isdigit(static_cast<unsigned char>(type.front())); ++digits) {
        // Digits past the fifth are counted but not added, so a six-digit size is rejected below
        // instead of overflowing.
        if (digits < 5) size = size * 10 + (type.front() - '0');
        type.remove_prefix(1);
    }
    if (digits == 0 || digits > 5) return std::nullopt;
    take(" ");
    if (type != ")") return std::nullopt;
    return size;
}

}  // namespace

Column columnFromDeclaredType(std::string name, const std::string& declaredType,
                              bool autoIncrement) {
    Column column{std::move(name), ColumnType::Other, 0};
    const std::string type = normalised(declaredType);
    if (type == "INTEGER") {
        column.type = autoIncrement ? ColumnType::AutoIncrement : ColumnType::Integer;
    } else if (type == "NUMBER" || type == "FLOAT" || type == "REAL" || type == "DOUBLE" ||
               type == "DOUBLE PRECISION") {
        column.type = ColumnType::Number;
    } else if (type == "MONEY") {
        column.type = ColumnType::Money;
    } else if (const std::optional<int> size = characterSize(type)) {
        column.type = ColumnType::Char;
        column.size = *size;
    }
    return column;
}

}  // namespace engine
