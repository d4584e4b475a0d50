/*
 * Keeps one cell editor in the grid's viewport and ties it to the current cell's field through the
 * site. Opening loads the field's text and places the editor over the cell. A user edit marks the
 * text unwritten once the row's edit has begun, and write hands that text to the field before
 * close drops it. Every user edit reaches textEdited by way of guarded.
 */
#include "grid_editor_host.h"

#include <QAbstractScrollArea>

#include "event_guard.h"
#include "field.h"
#include "grid_cell_editor.h"
#include "grid_cell_site.h"

GridEditorHost::GridEditorHost(QAbstractScrollArea& grid, GridCellSite& site)
    : grid_(grid), site_(site), editor_(new GridCellEditor(site, grid.viewport())) {
    // textEdited fires only for user edits, not for setText, so loadText and reloadTextIfChanged
    // never mark text unwritten; the grid as context ends the connection when the grid is
    // destroyed.
    QObject::connect(editor_, &QLineEdit::textEdited, &grid,
                     [this] { guarded([&] { textEdited(); }); });
}

QLineEdit* GridEditorHost::editor() const { return editor_; }

bool GridEditorHost::isShown() const { return open_ && !editor_->isHidden(); }

bool GridEditorHost::hasFocus() const { return editor_->hasFocus(); }

void GridEditorHost::open() {
    if (!site_.canEditCells() || !site_.currentField()) return;
    open_ = true;
    loadText();
    place();
    editor_->show();
    // The editor takes the focus only when the grid has it, so opening never pulls the focus away
    // from another control.
    if (grid_.hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
}

void GridEditorHost::close() {
    open_ = false;
    unwritten_ = false;
    // Both flags are reset before this return, so closing an editor that is already hidden still
    // drops typed text.
    if (editor_->isHidden()) return;
    // Hand the focus to the grid before hiding, so it does not wander to another control.
    if (editor_->hasFocus()) grid_.setFocus(Qt::OtherFocusReason);
    editor_->hide();
    grid_.viewport()->update();
}

void GridEditorHost::loadText() {
    unwritten_ = false;
    Field* field = site_.currentField();
    editor_->setText(field ? field->editText() : QString());
    editor_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor_->selectAll();
}

void GridEditorHost::reloadTextIfChanged() {
    if (!open_) return;
    Field* field = site_.currentField();
    const QString text = field ? field->editText() : QString();
    if (editor_->text() != text) {
        editor_->setText(text);
        editor_->selectAll();
    }
}

void GridEditorHost::write() {
    Field* field = site_.currentField();
    if (!field || !unwritten_) return;
    field->setText(editor_->text());  // the conversion's message leaves the text in the cell
    unwritten_ = false;
    // The field's edit text may differ from what was typed once it is set, and the editor then
    // shows the field's form.
    reloadTextIfChanged();
}

void GridEditorHost::place() {
    if (!open_) return;
    if (!site_.currentField()) {
        close();
        return;
    }
    const QRect cell = site_.currentCellRect();
    editor_->setFont(grid_.font());
    editor_->setGeometry(cell);
}

void GridEditorHost::typeKey(QKeyEvent* event) {
    if (!open_) open();
    editor_->typeKey(event);
}

void GridEditorHost::takeFocus(Qt::FocusReason reason) {
    if (isShown()) editor_->setFocus(reason);
}

void GridEditorHost::destroyEditor() {
    delete editor_;
    editor_ = nullptr;
}

// Any change of the editor's text, also one that came by the mouse. Starting to edit the row
// may reload the cell; the text typed stays.
void GridEditorHost::textEdited() {
    const QString typed = editor_->text();
    bool editing = false;
    try {
        editing = site_.beginRowEdit();
    } catch (...) {
        loadText();
        throw;
    }
    // When the row cannot be edited, the keystroke is undone by reloading the field's text.
    if (!editing) {
        loadText();
        return;
    }
    if (editor_->text() != typed) editor_->setText(typed);
    // Only now is the text marked unwritten, which is what lets write hand it to the field.
    unwritten_ = true;
    grid_.viewport()->update();
}
