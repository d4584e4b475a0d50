/*
 * Builds the data sets' user-visible error and state texts by filling each text's numbered
 * placeholders. Where a function takes the component's name, that name comes first, followed by a
 * colon.
 */
#pragma once
// The data sets' user-visible messages (binding, required fields, states), each built from its
// placeholders. The field kinds' conversion messages are in field_messages.h.

#include <QString>

namespace datamsg {

// The two-argument arg fills %1 and %2 in a single pass, so a field name that itself contains '%1'
// is not substituted a second time.
inline QString fieldNotFound(const QString& component, const QString& field) {
    return QStringLiteral("%1: Field '%2' not found").arg(component, field);
}
inline QString notExpectedType(const QString& field) {
    return QStringLiteral("Field '%1' is not of the expected type").arg(field);
}
inline QString mustHaveValue(const QString& field) {
    return QStringLiteral("Field '%1' must have a value").arg(field);
}
inline QString notEditing(const QString& component) {
    return QStringLiteral("%1: Dataset not in edit or insert mode").arg(component);
}
inline QString closedDataSet(const QString& component) {
    return QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(component);
}
inline QString openDataSet(const QString& component) {
    return QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(component);
}
inline QString emptyDataSet(const QString& component) {
    return QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(component);
}
inline QString readOnlyDataSet(const QString& component) {
    return QStringLiteral("%1: Cannot modify a read-only dataset").arg(component);
}
// Raised when a re-read under a lock no longer finds the row.
inline QString recordGone(const QString& component) {
    return QStringLiteral("%1: Record deleted or changed by another user").arg(component);
}
inline QString noIndexForMaster(const QString& component) {
    return QStringLiteral("%1: A master link needs an index").arg(component);
}

}  // namespace datamsg
