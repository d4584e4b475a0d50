/*
 * Small byte-by-byte helpers for SQL names held in std::string.
 */
#include "names.h"

#include <cctype>

namespace engine {

std::string lowerCase(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F valid arguments to tolower.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool sameName(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

std::string quotedName(const std::string& identifier) {
    std::string text = "\"";
    for (char c : identifier) {
        // Each quote is doubled: a"b becomes "a""b".
        if (c == '"') text += '"';
        text += c;
    }
    return text + '"';
}

std::string tableOfFileName(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    // Only the last extension goes: "a.b.c" gives "a.b", and "pessoa" stays whole.
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

}  // namespace engine
