#pragma once
// The report query's statements: the one the print screen starts with (invoice number 1) and
// the one built for a typed number, whose line 17 ends with the text exactly as typed. The
// typed text goes into the SQL unquoted, so only text that toInt32 accepts gets in.

#include <QString>
#include <QStringList>

namespace report {

inline const QString kReportDatabase = QStringLiteral("nota_fiscal");

const QStringList& creationStatement();  // 19 lines

// The 19 lines for a request: 16 fixed lines, the number line, 2 fixed lines.
const QStringList& requestLinesBeforeNumber();
inline const QString kNumberLinePrefix = QStringLiteral("   and nf.numero_nf = ");
// Line 17: the prefix and the text as typed; std::invalid_argument for text toInt32 refuses.
QString numberLine(const QString& typedNumber);
const QStringList& requestLinesAfterNumber();
QStringList requestStatement(const QString& typedNumber);  // std::invalid_argument otherwise

}  // namespace report
