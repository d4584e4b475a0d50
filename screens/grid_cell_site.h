#pragma once
// What the cell editor needs of the grid it lies in: the current cell, leave to edit its row,
// and a place to hand the keys and the focus changes that belong to the grid. The grid
// implements it; the editor and its host know the grid only through it.

#include <QRect>

class Field;
class QFocusEvent;
class QKeyEvent;

class GridCellSite {
public:
    // The current cell's field; nullptr while the grid shows no data.
    virtual Field* currentField() const = 0;
    // Whether the grid's options let cells be typed into.
    virtual bool canEditCells() const = 0;
    // The current cell in viewport coordinates, clear of the row indicator.
    virtual QRect currentCellRect() = 0;
    // Asks the data source to edit the current row; false when the row cannot be edited.
    virtual bool beginRowEdit() = 0;
    // A key that moves between cells or rows, or settles the cell, pressed in the editor.
    virtual void gridKeyPressed(QKeyEvent* event) = 0;
    // The focus left the editor.
    virtual void editorFocusLost(QFocusEvent* event) = 0;

protected:
    ~GridCellSite() = default;
};
