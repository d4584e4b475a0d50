#pragma once
// Opens, closes and fills the grid's cell editor, and writes what was typed into it to the
// current cell's field. The editor stays open as the current cell moves until it is closed;
// text typed into it is unwritten until written or dropped. Of the grid it knows only the scroll
// area it lies in (to hand the focus back and repaint) and the site of the current cell.

#include <qnamespace.h>

class GridCellEditor;
class GridCellSite;
class QAbstractScrollArea;
class QKeyEvent;
class QLineEdit;

class GridEditorHost {
public:
    GridEditorHost(QAbstractScrollArea& grid, GridCellSite& site);

    QLineEdit* editor() const;
    bool isOpen() const { return open_; }  // open, though hidden while the grid has no cell
    bool isShown() const;
    bool hasFocus() const;
    bool hasUnwrittenText() const { return unwritten_; }

    void open();
    // Closing drops text not yet written; the callers write it first where it is to be kept.
    void close();
    void loadText();              // the field's text, dropping what was typed
    void reloadTextIfChanged();   // the field's text where it differs from the editor's
    void dropUnwrittenText() { unwritten_ = false; }
    void write();                 // unwritten text to the current field; throws on failure
    void place();                 // over the current cell, or closed when there is none
    void typeKey(QKeyEvent* event);  // opens the editor if need be and types the key into it
    void takeFocus(Qt::FocusReason reason);  // the grid's focus goes on to the open editor
    void destroyEditor();         // before the grid that holds it goes

private:
    void textEdited();

    QAbstractScrollArea& grid_;
    GridCellSite& site_;
    GridCellEditor* editor_;  // a child of the grid's viewport
    bool open_ = false;
    bool unwritten_ = false;
};
