#pragma once
// The field kinds' user-visible messages for text that does not convert, each built from its
// placeholders. The data sets' messages are in data_messages.h.

#include <QString>

namespace fieldmsg {

inline QString notValidInteger(const QString& text, const QString& field) {
    return QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, field);
}
inline QString notValidFloat(const QString& text, const QString& field) {
    return QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, field);
}
// The numbers arrive already in general format.
inline QString outOfRange(const QString& value, const QString& field, const QString& min,
                          const QString& max) {
    return QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
        .arg(value, field, min, max);
}

}  // namespace fieldmsg
