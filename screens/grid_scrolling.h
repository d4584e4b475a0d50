#pragma once
// Which rows and columns the grid shows, and its scroll bars. The rows on screen are read
// around the current record once the data set has finished what it is doing; the grid's own
// moves of the current record say how far they went, so its line moves with it. Sideways the
// grid scrolls by whole columns.
//
// The vertical scroll bar moves the current record; the wheel moves it too. Once the rows no
// longer fit on screen, the data set's order is measured between paints; over a long order the
// thumb then stands at the current record's place and a drag lands on the record at the place
// it is dropped. A short order, or one not measured yet, has three places: top, middle and
// bottom, where a drop in between pages.

#include <optional>

#include "grid_geometry.h"
#include "grid_options.h"
#include "grid_row_window.h"

class GridData;
class GridEditorHost;
class QAbstractScrollArea;
class QFont;

class GridScrolling {
public:
    GridScrolling(QAbstractScrollArea& grid, GridData& data, const GridOptions& options,
                  const QFont& titleFont, GridEditorHost& editor);

    GridGeometry geometry() const;  // as the grid is laid out now
    int visibleRowCount() const;     // fully visible data lines
    const GridRowWindow& rows();     // read afresh where they went stale
    int currentSlot() { return rows().currentSlot(); }

    // The rows on screen are read again once the data set has finished what it is doing.
    void invalidateRows();
    // Moves the current record by `distance` rows, its line going with it.
    void moveRows(int distance);
    // Moves by a turn of the wheel, in eighths of a degree; false when nothing moved.
    bool wheel(int delta);

    int leftColumn() const { return leftColumn_; }
    void resetLeftColumn() { leftColumn_ = 0; }
    // Brings the column in as the left one, or as far right as it shows whole (a column wider
    // than the grid becomes the left one).
    void ensureColumnVisible(int column);
    void horizontalBarMoved();
    void updateScrollBars();

private:
    void ensureRows();
    void scheduleRelayout();
    void relayout();
    int scrollPosition() const;
    bool placesShown() const;  // the thumb stands at the record's place in the order
    void verticalBarAction(int action);
    void verticalBarReleased();
    void updateVerticalBar();
    void scheduleMeasure();
    void measureSome();

    QAbstractScrollArea& grid_;
    GridData& data_;
    const GridOptions& options_;
    const QFont& titleFont_;
    GridEditorHost& editor_;
    GridRowWindow rows_;
    std::optional<int> moveHint_;  // distance of the grid's own last move, for the row window
    int leftColumn_ = 0;           // the first column shown beside the indicator
    bool relayoutQueued_ = false;
    bool measureQueued_ = false;
    bool settingScrollBar_ = false;
};
