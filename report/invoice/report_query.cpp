/*
 * Holds the report query's SQL as lists of lines. The fixed statement for invoice 1 is one list. A
 * request is the lines before the number, one number line checked with toInt32, and the lines
 * after. Each fixed list is built once and shared by reference.
 */
#include "report_query.h"

#include <stdexcept>

#include "integer_text.h"

namespace report {

const QStringList& creationStatement() {
    static const QStringList lines{
        QStringLiteral("select nf.numero_nf,"),
        QStringLiteral("       nf.data,"),
        QStringLiteral("       pe.nome, "),
        QStringLiteral("       en.tipo_logradouro, "),
        QStringLiteral("       en.logradouro,"),
        QStringLiteral("       en.complemento,"),
        QStringLiteral("       en.bairro,"),
        QStringLiteral("       en.cidade,"),
        QStringLiteral("       en.uf,"),
        QStringLiteral("       it.quantidade,"),
        QStringLiteral("       pr.descricao,"),
        QStringLiteral("       pr.valor,"),
        QStringLiteral("       pr.valor * it.quantidade"),
        QStringLiteral("from pessoa pe, endereco en, nota_fiscal nf, item it, produto pr"),
        QStringLiteral("where nf.id_cliente = pe.id_cliente"),
        QStringLiteral("  and nf.id_endereco = en.id_endereco"),
        QStringLiteral("  and nf.numero_nf = 1"),
        QStringLiteral("  and it.id_nota_fiscal = nf.numero_nf"),
        QStringLiteral("  and it.id_produto = pr.id_produto"),
    };
    return lines;
}

// These lines match the creation statement's apart from leading and trailing blanks, so a request
// for "1" is not the same text as creationStatement().
const QStringList& requestLinesBeforeNumber() {
    static const QStringList lines{
        QStringLiteral(" select nf.numero_nf, "),
        QStringLiteral("        nf.data, "),
        QStringLiteral("        pe.nome, "),
        QStringLiteral("        en.tipo_logradouro, "),
        QStringLiteral("        en.logradouro, "),
        QStringLiteral("        en.complemento, "),
        QStringLiteral("        en.bairro, "),
        QStringLiteral("        en.cidade, "),
        QStringLiteral("        en.uf, "),
        QStringLiteral("        it.quantidade, "),
        QStringLiteral("        pr.descricao, "),
        QStringLiteral("        pr.valor, "),
        QStringLiteral("        pr.valor * it.quantidade "),
        QStringLiteral(" from pessoa pe, endereco en, nota_fiscal nf, item it, produto pr "),
        QStringLiteral(" where nf.id_cliente = pe.id_cliente "),
        QStringLiteral("   and nf.id_endereco = en.id_endereco "),
    };
    return lines;
}

const QStringList& requestLinesAfterNumber() {
    static const QStringList lines{
        QStringLiteral("   and it.id_nota_fiscal = nf.numero_nf "),
        QStringLiteral("   and it.id_produto = pr.id_produto "),
    };
    return lines;
}

// Leading blanks and '+' pass the check and stay in the SQL: " 42" gives "   and nf.numero_nf =
// 42".
QString numberLine(const QString& typedNumber) {
    // The text goes into the SQL unquoted: only what reads as a whole number may.
    if (!toInt32(typedNumber))
        throw std::invalid_argument("not an invoice number: " + typedNumber.toStdString());
    return kNumberLinePrefix + typedNumber;
}

// 16 + 1 + 2 = 19 lines. It throws the same std::invalid_argument as numberLine, and then no
// statement is returned.
QStringList requestStatement(const QString& typedNumber) {
    return requestLinesBeforeNumber() + QStringList{numberLine(typedNumber)} +
           requestLinesAfterNumber();
}

}  // namespace report
