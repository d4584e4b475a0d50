/*
 * Reads SQL text without a database. scan walks the text once, handing its callback each character
 * outside strings, quoted names and comments with the parenthesis depth, and every check here
 * rests on it. checkQuery applies checkOneStatementWithoutMarkers, then uses bare words and their
 * depths to find the statement keyword and refuse writing words. selectListExpressions cuts the
 * select list at top-level commas; withoutQualifiers strips name prefixes from one piece.
 */
#include "sql_text.h"

#include <cctype>
#include <initializer_list>

#include "engine_error.h"
#include "engine_texts.h"
#include "names.h"

namespace engine {
namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Where the quoted part that starts at `i` ends (one past its closing quote, or the end).
// A quote written twice inside stands for itself.
std::size_t pastQuoted(const std::string& sql, std::size_t i) {
    // The opening character also closes, so one loop serves ', " and `, and an unclosed part runs
    // to the end. Example: 'a''b' from 0 skips the doubled quote at 2 and 3 and returns 6.
    const char quote = sql[i];
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != quote) continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) ++i;
        else return i + 1;
    }
    return sql.size();
}

// Where the comment that starts at `i` ends, or `i` when none starts there.
std::size_t pastComment(const std::string& sql, std::size_t i) {
    // A line comment takes its newline along; an unclosed block comment runs to the end.
    if (sql.compare(i, 2, "--") == 0) {
        const std::size_t end = sql.find('\n', i);
        return end == std::string::npos ? sql.size() : end + 1;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        const std::size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    return i;
}

// Visits the text outside strings, quoted names and comments, character by character, with
// the parenthesis depth; quoted parts and comments are visited once as a blank.
template <typename Visit>
void scan(const std::string& sql, Visit visit) {
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // A comment is visited once as a blank, so it still parts the words around it.
        if (const std::size_t end = pastComment(sql, i); end != i) {
            visit(i, ' ', depth);
            i = end;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // end is the closing character's index. The part is visited as a quote character:
            // content that is neither blank nor a name.
            const std::size_t end = c == '[' ? sql.find(']', i) : pastQuoted(sql, i) - 1;
            visit(i, '\'', depth);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else {
            // A ')' is visited at the depth its '(' had, as the count drops before the visit and
            // rises after; a stray ')' keeps it at 0.
            if (c == ')' && depth > 0) --depth;
            visit(i, c, depth);
            if (c == '(') ++depth;
            ++i;
        }
    }
}

bool startsWithKeyword(const std::string& sql, std::size_t at, const char* keyword) {
    const std::string word = keyword;
    if (lowerCase(sql.substr(at, word.size())) != word) return false;
    const std::size_t after = at + word.size();
    return after >= sql.size() || !isNameChar(sql[after]);
}

}  // namespace

void checkOneStatementWithoutMarkers(const std::string& sql) {
    // ended means a ';' came after content; second means content came after such a ';'. A ';' with
    // no content before it ends nothing, so ';SELECT 1;' passes.
    bool statement = false, ended = false, marker = false, second = false;
    char previous = ' ';
    scan(sql, [&](std::size_t i, char c, int) {
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        if (c == ';') {
            ended = statement;
        } else if (!isBlank(c)) {
            if (ended) second = true;
            statement = true;
            // A ':' counts only before a name start or digit and outside '::', so x::int passes; a
            // '$' right after a name character, as in a$b, belongs to that name.
            if (c == '?' || c == '$' || c == '@' ||
                (c == ':' && previous != ':' && next != ':' && (isNameStart(next) || std::isdigit(static_cast<unsigned char>(next)))))
                if (!(c == '$' && isNameChar(previous))) marker = true;
        }
        previous = c;
    });
    if (!statement) throw EngineError(code::kSqlRefused, {texts::kNoStatement});
    if (second) throw EngineError(code::kSqlRefused, {texts::kOneStatementOnly});
    if (marker) throw EngineError(code::kSqlRefused, {texts::kNoParameterMarkers});
}

bool holdsStatement(const std::string& sql) {
    bool found = false;
    scan(sql, [&](std::size_t, char c, int) { found = found || (c != ';' && !isBlank(c)); });
    return found;
}

namespace {

// A bare word outside strings, quoted names and comments, with its parenthesis depth.
struct Word {
    std::string text;  // in lower case
    int depth;
};

std::vector<Word> bareWords(const std::string& sql) {
    std::vector<Word> words;
    scan(sql, [&](std::size_t i, char c, int depth) {
        // A word starts at a name start whose raw predecessor is no name character; its later
        // characters fail that test, so each word is taken once.
        if (!isNameStart(c) || (i > 0 && isNameChar(sql[i - 1]))) return;
        std::size_t end = i;
        while (end < sql.size() && isNameChar(sql[end])) ++end;
        words.push_back({lowerCase(sql.substr(i, end - i)), depth});
    });
    return words;
}

bool isOneOf(const std::string& word, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (word == item) return true;
    return false;
}

// The keyword of the statement proper: the first one, or after WITH and its common table
// expressions the first statement keyword outside their parentheses.
std::string statementKeyword(const std::string& sql, const std::vector<Word>& words) {
    const std::string first = firstKeyword(sql);
    // In WITH t AS (SELECT 1) SELECT * FROM t the inner SELECT has depth 1, so the outer one is
    // found; none at depth 0 gives empty, which checkQuery refuses.
    if (first != "with") return first;
    for (const Word& word : words)
        if (word.depth == 0 && isOneOf(word.text, {"select", "values", "insert", "update",
                                                    "delete", "replace", "merge"}))
            return word.text;
    return {};
}

}  // namespace

void checkQuery(const std::string& sql) {
    checkOneStatementWithoutMarkers(sql);
    const std::vector<Word> words = bareWords(sql);
    bool query = isOneOf(statementKeyword(sql, words), {"select", "values"});
    // These words refuse the text at any depth, in a subquery or as a bare column name; a quoted
    // name is skipped by scan and does not.
    for (const Word& word : words)
        if (isOneOf(word.text, {"insert", "update", "delete", "merge", "into"})) query = false;
    if (!query) throw EngineError(code::kSqlRefused, {texts::kSelectOnly});
}

namespace {

// Where the first word starts, past blanks and comments.
std::size_t firstWordStart(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        if (isBlank(sql[i])) ++i;
        else if (const std::size_t end = pastComment(sql, i); end != i) i = end;
        else break;
    }
    return i;
}

}  // namespace

std::string firstKeyword(const std::string& sql) {
    const std::size_t start = firstWordStart(sql);
    std::size_t end = start;
    while (end < sql.size() && isNameChar(sql[end])) ++end;
    return start < sql.size() && isNameStart(sql[start]) ? lowerCase(sql.substr(start, end - start))
                                                           : std::string();
}

std::vector<std::string> selectListExpressions(const std::string& sql) {
    if (firstKeyword(sql) != "select") return {};
    const std::size_t start = firstWordStart(sql) + 6;
    std::vector<std::size_t> cuts{start};
    std::size_t end = sql.size();
    bool found = false;
    scan(sql, [&](std::size_t i, char c, int depth) {
        // Only top-level characters after the keyword and before the first top-level FROM count.
        if (found || i < start || depth > 0) return;
        if (c == ',') cuts.push_back(i + 1);
        else if ((i == 0 || !isNameChar(sql[i - 1])) && startsWithKeyword(sql, i, "from")) {
            end = i;
            found = true;
        }
    });
    // end + 1 makes the last cut like the others: each piece ends just before the next cut.
    // Example: SELECT a, b FROM t gives cuts 6, 9, 13 and pieces ' a' and ' b ', trimmed to a and
    // b.
    cuts.push_back(end + 1);
    std::vector<std::string> expressions;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        std::string text = sql.substr(cuts[k], cuts[k + 1] - 1 - cuts[k]);
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        expressions.push_back(first == std::string::npos ? std::string()
                                                         : text.substr(first, last - first + 1));
    }
    return expressions;
}

std::string withoutQualifiers(const std::string& expression) {
    std::string result;
    std::size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        // A literal is copied whole, so a '.' inside it stays.
        if (c == '\'') {
            const std::size_t end = expression.find('\'', i + 1);
            const std::size_t stop = end == std::string::npos ? expression.size() : end + 1;
            result += expression.substr(i, stop - i);
            i = stop;
        } else if (c == '"' || isNameStart(c)) {
            std::size_t end = i + 1;
            if (c == '"') {
                end = expression.find('"', i + 1);
                end = end == std::string::npos ? expression.size() : end + 1;
            } else {
                while (end < expression.size() && isNameChar(expression[end])) ++end;
            }
            // Only a '.' right after the name makes it a qualifier. In a.b.c each prefix goes in
            // turn, leaving c; "s"."c" leaves "c".
            const bool qualifier = end < expression.size() && expression[end] == '.';
            if (qualifier) {
                i = end + 1;
            } else {
                result += expression.substr(i, end - i);
                i = end;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digits run on through dots and name characters, so 1.5 is never taken for a
            // qualifier.
            std::size_t end = i;
            while (end < expression.size() &&
                   (isNameChar(expression[end]) || expression[end] == '.'))
                ++end;
            result += expression.substr(i, end - i);
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

}  // namespace engine
