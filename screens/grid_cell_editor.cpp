/*
 * A line edit laid inside the grid's viewport and hidden at first. Each key press, Tab included,
 * goes through keyPressEvent. Keys that move between cells and rows go to site_.gridKeyPressed, F2
 * moves the caret to the end, and every other key goes to editKey. editKey refuses characters the
 * field rejects and asks site_.beginRowEdit before any key that changes text. typeKey sends a key
 * the grid passes on through that same editKey path.
 */
#include "grid_cell_editor.h"

#include <QApplication>
#include <QKeyEvent>

#include "event_guard.h"
#include "field.h"
#include "grid_cell_site.h"

GridCellEditor::GridCellEditor(GridCellSite& site, QWidget* viewport)
    : QLineEdit(viewport), site_(site) {
    setObjectName(QStringLiteral("InplaceEditor"));
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    hide();
}

// Tab and Shift+Tab move between cells instead of between controls.
bool GridCellEditor::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool GridCellEditor::belongsToGrid(const QKeyEvent* event) {
    // The keypad modifier is dropped, so Insert on the keypad counts as an unmodified Insert.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Insert:
        // Plain Insert and Ctrl with Delete go to the grid; Delete without Ctrl stays in the
        // editor and deletes text.
        return modifiers == Qt::NoModifier;
    case Qt::Key_Delete:
        return modifiers.testFlag(Qt::ControlModifier);
    default:
        return false;
    }
}

bool GridCellEditor::changesText(const QKeyEvent* event) {
    // Any printable typed text counts as a change to the text.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey standard :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(standard)) return true;
    return false;
}

void GridCellEditor::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        if (belongsToGrid(event)) {
            site_.gridKeyPressed(event);
            return;
        }
        if (event->key() == Qt::Key_F2) {
            deselect();
            // F2 clears the selection and puts the caret after the last character without
            // selecting.
            end(false);
            return;
        }
        editKey(event);
    });
}

void GridCellEditor::typeKey(QKeyEvent* event) { editKey(event); }

void GridCellEditor::editKey(QKeyEvent* event) {
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        Field* field = site_.currentField();
        if (field && !field->acceptsChar(text.at(0))) {
            QApplication::beep();
            return;
        }
    }
    // When the row cannot be edited, a text-changing key is swallowed; keys that only move the
    // caret still go to the line edit.
    if (changesText(event) && !site_.beginRowEdit()) return;
    QLineEdit::keyPressEvent(event);
}

void GridCellEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The base handling runs before the grid hears that the editor lost the focus.
    site_.editorFocusLost(event);
}
