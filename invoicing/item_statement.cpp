/*
 * Builds the add-item dialog's SQL as lists of lines, and screens the invoice-number text that
 * insertLines pastes in unquoted. isPlainNumberLiteral accepts a text only when the whole string
 * matches the numeric-literal pattern and its value parses as a finite double.
 */
#include "item_statement.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace itemstatement {

const QStringList& productListLines() {
    static const QStringList lines{QStringLiteral("select * from produto"),
                                   QStringLiteral("order by produto")};
    return lines;
}

QStringList insertLines(const QString& invoiceNumber, const QString& product,
                        const QString& quantity) {
    return {
        QStringLiteral(" insert into item (id_nota_fiscal, id_produto, quantidade) values ("),
        QStringLiteral("  ") + invoiceNumber + QStringLiteral(", "),
        QStringLiteral("  ") + product + QStringLiteral(", "),
        QStringLiteral("  ") + quantity + QStringLiteral(" "),
        QStringLiteral(" )"),
    };
}

bool isPlainNumberLiteral(const QString& text) {
    static const QRegularExpression literal(
        QStringLiteral("\\A[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?\\z"));
    if (!literal.match(text).hasMatch()) return false;
    // SQLite reads a literal beyond the double range ("1e999", 400 digits) as infinity.
    const QByteArray ascii = text.toLatin1();
    // from_chars takes no leading plus, so the plus is skipped; a minus is left for from_chars to
    // read.
    const char* begin = ascii.constData() + (ascii.startsWith('+') ? 1 : 0);
    double value = 0;
    const auto read = std::from_chars(begin, ascii.constData() + ascii.size(), value);
    // For example, "1e999" matches the pattern but reads out of range, so ec is set and the text
    // is refused, while "-2.5e3" passes.
    return read.ec == std::errc() && std::isfinite(value);
}

}  // namespace itemstatement
