/*
 * Splits the text into a few kinds of token and accepts it only when the tokens are exactly SELECT
 * * FROM name ORDER BY name, once a trailing ';' and ASC have been dropped. Any other character
 * makes the tokenizer give up, so doubtful text is declined.
 */
#include "ordered_query.h"

#include <cctype>
#include <vector>

#include "names.h"

namespace engine {
namespace {

struct Token {
    std::string text;  // a name's text without quotes; a symbol as it stands
    bool name = false;
    bool quoted = false;
};

// Names, double-quoted names, '*' and ';'; nullopt for anything else (comments included).
std::optional<std::vector<Token>> tokens(const std::string& sql) {
    std::vector<Token> list;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '*' || c == ';') {
            list.push_back({std::string(1, c)});
            ++i;
        } else if (c == '"') {
            Token token{{}, true, true};
            for (++i;; ++i) {
                // An unclosed quote rejects the whole text.
                if (i >= sql.size()) return std::nullopt;
                if (sql[i] == '"') {
                    // A doubled quote inside quotes is one quote: "a""b" gives a"b.
                    if (i + 1 < sql.size() && sql[i + 1] == '"') {
                        token.text += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    token.text += sql[i];
                }
            }
            list.push_back(std::move(token));
        } else if (isNameStart(c)) {
            const std::size_t start = i;
            while (i < sql.size() && isNameChar(sql[i])) ++i;
            list.push_back({sql.substr(start, i - start), true, false});
        } else {
            // Commas, dots, digits at the start of a name, '-' and '/' all end up here, so
            // qualified names, column lists and comments are declined.
            return std::nullopt;
        }
    }
    return list;
}

bool isKeyword(const Token& token, const char* keyword) {
    return token.name && !token.quoted && sameName(token.text, keyword);
}

}  // namespace

std::optional<OrderedTableQuery> orderedTableQuery(const std::string& sql) {
    std::optional<std::vector<Token>> list = tokens(sql);
    if (!list) return std::nullopt;
    std::vector<Token>& t = *list;
    // The !name test keeps a quoted name written ";" from being taken as the terminator.
    if (!t.empty() && t.back().text == ";" && !t.back().name) t.pop_back();
    // Only ASC is dropped: with DESC the count stays at 8 and the query is declined.
    if (t.size() == 8 && isKeyword(t[7], "asc")) t.pop_back();
    // For example, select * from "Nota" order by id; gives 8 tokens, loses the ';' and matches,
    // giving table Nota and column id.
    if (t.size() != 7 || !isKeyword(t[0], "select") || t[1].name || t[1].text != "*" ||
        !isKeyword(t[2], "from") || !t[3].name || !isKeyword(t[4], "order") ||
        !isKeyword(t[5], "by") || !t[6].name)
        return std::nullopt;
    return OrderedTableQuery{t[3].text, t[6].text};
}

}  // namespace engine
