#pragma once
// SQL names as the engine handles them: matched without regard to (ASCII) case, and quoted
// when written into a statement.

#include <string>

namespace engine {

std::string lowerCase(std::string text);
bool sameName(const std::string& a, const std::string& b);
std::string quotedName(const std::string& identifier);  // "name", inner quotes doubled

// The characters of a bare SQL name: it starts with a letter, '_' or a byte of a multi-byte
// character, and goes on with those, digits and '$'.
bool isNameStart(char c);
bool isNameChar(char c);

// The table a file name names ("pessoa.DB" -> "pessoa"): the name before its last extension; a
// name that starts with its only dot (".db") is taken whole.
std::string tableOfFileName(const std::string& fileName);

}  // namespace engine
