/*
 * Shows the wait cursor for as long as the object lives, but only when the engine had not started
 * when the object was created.
 */
#include "engine_start_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "session_status.h"

EngineStartCursor::EngineStartCursor() : shown_(!engineStarted()) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

EngineStartCursor::~EngineStartCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
}
