#pragma once
// Hostile texts shared by the tests of every path that takes typed or pasted text: what a
// user may paste, and what tries to change a statement that a text is pasted into unquoted.

#include <QByteArray>
#include <QString>
#include <vector>

namespace testing_support {

// Texts aimed at the two statements that paste a number unquoted (the add-item INSERT and the
// report query): separators, comments, parameter markers, hexadecimal, quotes, NUL bytes,
// unions, numbers beyond any range. None is a plain number literal of finite value; the only
// ones the print screen's number rules accept are "$" and hexadecimal digits, which the engine
// then refuses as parameter markers.
const std::vector<QString>& sqlGuardCorpus();

// Texts a user may type or paste into any field: the corpus above, very long texts, control
// characters, what the clipboard gives for invalid UTF-8, lone surrogates, characters outside
// the basic plane, numbers at and beyond the ranges of the field kinds.
const std::vector<QString>& hostileFieldTexts();

// Bytes that are not valid UTF-8, as a clipboard may hold them.
QByteArray invalidUtf8();

}  // namespace testing_support
