#pragma once
// The data-aware grid: the rows of one data set as a table, one line per row and one column per
// field, through which the user moves, types into cells, inserts and deletes rows as the options
// allow. It never holds the data set's rows: each layout reads only the rows on screen around
// the current record, so a table of a million rows behaves like one of ten.
//
// The grid is the widget, hears its data source and hands each event to the part it concerns.
// The parts, each using only those before it: GridData (the data source and the columns),
// GridEditorHost (the cell editor, which knows the grid as a GridCellSite), GridScrolling (the
// rows on screen and the scroll bars), GridCursor (the current cell), GridKeys and GridMouse
// (the input); paintGrid draws it all.
//
//   auto* grid = new DBGrid(panel);
//   grid->setObjectName("DBGrid1");
//   grid->setBorderStyle(DBGrid::BorderStyle::None);
//   grid->setDataSource(dataSource);

#include <QAbstractScrollArea>
#include <QFont>

#include "data_link.h"
#include "grid_cell_site.h"
#include "grid_cursor.h"
#include "grid_data.h"
#include "grid_editor_host.h"
#include "grid_keys.h"
#include "grid_mouse.h"
#include "grid_options.h"
#include "grid_scrolling.h"

class Field;
class QLineEdit;

class DBGrid : public QAbstractScrollArea, public DataLink, private GridCellSite {
    Q_OBJECT
public:
    enum class BorderStyle { None, Single };

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return data_.source(); }

    void setOptions(GridOptions options);
    GridOptions options() const { return options_; }
    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return borderStyle_; }
    void setTitleFont(const QFont& font);
    const QFont& titleFont() const { return titleFont_; }

    // Columns in display order (the user may reorder them by dragging their titles).
    int columnCount() const { return data_.columns().count(); }
    QString columnTitle(int column) const;
    int columnWidth(int column) const;
    Field* columnField(int column) const;
    int currentColumn() const { return cursor_.column(); }
    // Moves to another column of the current row, writing the cell being typed first.
    void setCurrentColumn(int column);

    bool isEditorOpen() const;
    QLineEdit* cellEditor() const;  // object name "InplaceEditor"

    // Rows on screen: slot 0 is the top data line. Rectangles are in viewport coordinates.
    int visibleRowCount() const;  // fully visible data lines
    int currentRowSlot();
    QString cellText(int slot, int column);  // the display text shown in a cell
    QRect titleRect(int column) const;
    QRect rowRect(int slot) const;
    QRect cellRect(int slot, int column) const;

    // What the data source tells the grid.
    void activeChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled() override;
    void recordChanged(Field* field) override;
    void editingChanged() override;
    void updateData() override;
    bool focusField(Field* field) override;

signals:
    // A double-click anywhere in the grid, after its first click made the clicked row current.
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The current cell, as the cell editor sees it.
    Field* currentField() const override;
    bool canEditCells() const override;
    QRect currentCellRect() override;
    bool beginRowEdit() override;
    void gridKeyPressed(QKeyEvent* event) override;
    void editorFocusLost(QFocusEvent* event) override;

    void focusLeftGrid(QFocusEvent* event);
    bool hasFocusWithin() const;
    void rebuildColumns();

    GridOptions options_ = defaultGridOptions;
    BorderStyle borderStyle_ = BorderStyle::Single;
    QFont titleFont_;
    GridData data_{*this};
    GridEditorHost editor_{*this, *this};
    GridScrolling scrolling_{*this, data_, options_, titleFont_, editor_};
    GridCursor cursor_{data_, scrolling_, editor_};
    GridKeys keys_{*this, options_, data_, cursor_, scrolling_, editor_};
    GridMouse mouse_{*this, options_, data_, cursor_, scrolling_, editor_};
};
