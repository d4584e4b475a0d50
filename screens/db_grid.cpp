/*
 * Shows a data set as a table by handing each piece of work to a part. Data-source notifications
 * go to the editor host (editor_), the cursor and the scroll state. Qt input and paint events run
 * inside guarded and go to the key, mouse and scrolling parts; painting gathers geometry, columns,
 * the on-screen rows, options and fonts into one GridPaintState for paintGrid. options_ and
 * titleFont_ are shared with the parts, which read them as the grid changes them. Each way the
 * focus can leave the grid or its editor ends in focusLeftGrid, which writes the typed cell or
 * cancels an untouched new row.
 */
#include "db_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QTimer>

#include "abandoned_press.h"
#include "data_set.h"
#include "event_guard.h"
#include "grid_painter.h"
#include "screen_font.h"

// Mouse tracking on the viewport lets mouse moves reach mouse_.move even with no button held; move
// is told separately whether the left button is down.
DBGrid::DBGrid(QWidget* parent) : QAbstractScrollArea(parent), titleFont_(screenFont()) {
    setFocusPolicy(Qt::StrongFocus);
    setBorderStyle(BorderStyle::Single);
    viewport()->setMouseTracking(true);
}

DBGrid::~DBGrid() {
    // The grid detaches from its data source before any of its parts are torn down.
    data_.join(nullptr);
    // Gone before the grid's members, so its last focus change finds the grid whole.
    editor_.destroyEditor();
}

// ---- Settings ------------------------------------------------------------------------------

void DBGrid::setDataSource(DataSource* source) {
    // activeChanged runs only when join returns true.
    if (data_.join(source)) activeChanged();
}

void DBGrid::setOptions(GridOptions options) {
    options_ = options;
    // Turning cell editing off closes an editor that is open before the columns are rebuilt under
    // it.
    if (!canEditCells()) editor_.close();
    rebuildColumns();
}

void DBGrid::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    if (style == BorderStyle::None) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
}

void DBGrid::setTitleFont(const QFont& font) {
    titleFont_ = font;
    // The title font takes part in measuring columns, so the columns are rebuilt.
    rebuildColumns();
}

QString DBGrid::columnTitle(int column) const { return data_.columns().at(column).title; }

int DBGrid::columnWidth(int column) const { return data_.columns().at(column).width; }

Field* DBGrid::columnField(int column) const { return data_.columns().at(column).field; }

void DBGrid::setCurrentColumn(int column) { cursor_.setColumn(column); }

bool DBGrid::isEditorOpen() const { return editor_.isShown(); }

QLineEdit* DBGrid::cellEditor() const { return editor_.editor(); }

int DBGrid::visibleRowCount() const { return scrolling_.visibleRowCount(); }

int DBGrid::currentRowSlot() { return scrolling_.currentSlot(); }

QString DBGrid::cellText(int slot, int column) {
    const GridRowWindow& rows = scrolling_.rows();
    // A column outside the columns gives empty text rather than reaching at(); the slot is passed
    // on as given.
    if (column < 0 || column >= columnCount()) return {};
    return rows.displayText(*columnField(column), slot);
}

QRect DBGrid::titleRect(int column) const { return scrolling_.geometry().titleRect(column); }

QRect DBGrid::rowRect(int slot) const { return scrolling_.geometry().rowRect(slot); }

QRect DBGrid::cellRect(int slot, int column) const {
    return scrolling_.geometry().cellRect(slot, column);
}

void DBGrid::rebuildColumns() {
    // Cells are measured with the widget font and titles with titleFont_; dgTitles says whether a
    // title line is laid out at all.
    data_.rebuildColumns(fontMetrics(), QFontMetrics(titleFont_), options_.testFlag(dgTitles));
    // The column is pulled back into range before the rows are re-read and the scroll bars are
    // sized for the new columns.
    cursor_.keepWithinColumns();
    scrolling_.invalidateRows();
    scrolling_.updateScrollBars();
}

// ---- What the data source tells the grid ---------------------------------------------------

void DBGrid::activeChanged() {
    // Text typed against the old data set is dropped first. The cursor then returns to column 0
    // and the view to the left edge before the columns are rebuilt.
    editor_.dropUnwrittenText();
    cursor_.reset();
    scrolling_.resetLeftColumn();
    rebuildColumns();
    if (!data_.active()) editor_.close();
}

void DBGrid::dataSetChanged() {
    editor_.dropUnwrittenText();
    // After the data set's rows change or scroll, the editor reloads its text from the record only
    // when that text differs.
    editor_.reloadTextIfChanged();
    scrolling_.invalidateRows();
}

void DBGrid::dataSetScrolled() {
    editor_.dropUnwrittenText();
    editor_.reloadTextIfChanged();
    scrolling_.invalidateRows();
}

void DBGrid::recordChanged(Field* field) {
    // Only a change to the current cell's own field discards what the user typed. After a change
    // to another field, the typed text stays and the editor is not reloaded.
    if (field && field == currentField()) editor_.dropUnwrittenText();
    if (!editor_.hasUnwrittenText()) editor_.reloadTextIfChanged();
    viewport()->update();
}

void DBGrid::editingChanged() {
    DataSet* data = data_.dataSet();
    // While the data set has a pending edit or insert, typed text is kept. Once the record is
    // settled, the editor drops it and shows the record's value again.
    if (!data || !data->pending()) {
        editor_.dropUnwrittenText();
        editor_.reloadTextIfChanged();
    }
    viewport()->update();
}

void DBGrid::updateData() { editor_.write(); }

bool DBGrid::focusField(Field* field) {
    const int column = data_.columns().indexOf(field);
    // Fails when the field has no column or when the options forbid editing; the grid's focus is
    // then left unchanged.
    if (column < 0 || !canEditCells()) return false;
    // showColumn is used rather than setColumn so that moving to the field writes nothing from the
    // editor.
    cursor_.showColumn(column);
    setFocus(Qt::OtherFocusReason);
    editor_.open();
    return true;
}

// ---- The current cell, as the cell editor sees it -----------------------------------------

Field* DBGrid::currentField() const { return cursor_.field(); }

bool DBGrid::canEditCells() const { return cellsEditable(options_); }

QRect DBGrid::currentCellRect() {
    const int slot = scrolling_.currentSlot();
    const GridGeometry geometry = scrolling_.geometry();
    QRect cell = geometry.cellRect(slot, cursor_.column());
    // Worked example: with a fixed width of 12 and a column scrolled so that its cell starts at x
    // 5, the rectangle starts at 12.
    cell.setLeft(std::max(cell.left(), geometry.fixedWidth()));  // never over the indicator
    return cell;
}

bool DBGrid::beginRowEdit() { return data_.beginRowEdit(); }

void DBGrid::gridKeyPressed(QKeyEvent* event) { keys_.press(event); }

void DBGrid::editorFocusLost(QFocusEvent* event) { focusLeftGrid(event); }

// ---- Focus ---------------------------------------------------------------------------------

bool DBGrid::hasFocusWithin() const { return hasFocus() || editor_.hasFocus(); }

// Focus went from the grid or its editor to another control of the same window.
void DBGrid::focusLeftGrid(QFocusEvent* event) {
    // Focus lost because the window was deactivated or a popup opened leaves the cell and its
    // editor untouched.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    // Nothing happens when focus went nowhere, stayed on the grid or its editor, or went to
    // another window.
    if (!now || now == this || isAncestorOf(now) || now->window() != window()) return;
    guarded([&] {
        viewport()->update();
        DataSet* data = data_.dataSet();
        if (!data || !data->active()) {
            editor_.close();
            return;
        }
        // With dgCancelOnExit, a new row nobody changed is discarded instead of being written.
        if (options_.testFlag(dgCancelOnExit) && cursor_.onUnchangedNewRow()) {
            data->cancel();
            editor_.close();
            return;
        }
        try {
            editor_.write();
        } catch (...) {
            // Reported now; the press that moved the focus, if any, goes no further.
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
            reportException(std::current_exception());
            abandonMousePress();
            return;
        }
        // The editor closes only after its text was written without failure.
        editor_.close();
    });
}

// ---- Events --------------------------------------------------------------------------------

// Tab and Shift+Tab move between cells, so they never reach the focus chain.
bool DBGrid::event(QEvent* event) {
    // This applies only with dgTabs set; without it, Tab and Shift+Tab reach the base class and
    // move the focus as usual.
    if (event->type() == QEvent::KeyPress && options_.testFlag(dgTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void DBGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new widget font changes the cell measures, so the columns are rebuilt; a locale change
    // only repaints.
    if (event->type() == QEvent::FontChange) guarded([&] { rebuildColumns(); });
    if (event->type() == QEvent::LocaleChange) viewport()->update();
}

void DBGrid::paintEvent(QPaintEvent* event) {
    guarded([&] {
        const GridRowWindow& rows = scrolling_.rows();
        QPainter painter(viewport());
        const GridGeometry geometry = scrolling_.geometry();
        GridPaintState state{geometry, data_.columns(), rows, options_, font(), titleFont_, palette()};
        state.currentColumn = cursor_.column();
        state.focused = hasFocusWithin();
        DataSet* data = data_.dataSet();
        // The indicator mark follows the data set's state; in other states the state's default
        // mark is kept.
        if (data && data->state() == DataSet::State::Edit) state.mark = GridPaintState::Mark::Edit;
        if (data && data->state() == DataSet::State::Insert) state.mark = GridPaintState::Mark::Insert;
        // Only the damaged region of the event is passed on, so paintGrid can limit its drawing to
        // it.
        paintGrid(painter, event->rect(), state);
    });
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    guarded([&] {
        // A new height changes how many rows fit, so the on-screen rows are re-read and the scroll
        // bars resized.
        scrolling_.invalidateRows();
        scrolling_.updateScrollBars();
    });
}

// The deltas are unused and the base class's viewport scrolling is not called; scrolling_ is told
// that the horizontal bar moved.
void DBGrid::scrollContentsBy(int, int) { scrolling_.horizontalBarMoved(); }

void DBGrid::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        // A key the grid does not use is ignored, so it passes on to the parent widget.
        if (!keys_.press(event)) event->ignore();
    });
}

void DBGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The focus reason is passed to the editor host, which decides whether its editor takes the
    // focus.
    editor_.takeFocus(event->reason());
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The base handler runs first, so focus-out handling sees the focus state the base class
    // leaves.
    focusLeftGrid(event);
    viewport()->update();
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        if (event->button() != Qt::LeftButton) return;
        if (!hasFocusWithin()) {
            setFocus(Qt::MouseFocusReason);
            // A control that would not let the focus go keeps it, and the click is over.
            if (isActiveWindow() && !hasFocusWithin()) return;
        }
        // Only a left-button press reaches mouse_, and only once the grid or its editor holds the
        // focus.
        mouse_.press(event->position().toPoint());
    });
}

void DBGrid::mouseMoveEvent(QMouseEvent* event) {
    guarded([&] {
        mouse_.move(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
    });
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        if (event->button() == Qt::LeftButton) mouse_.release(event->position().toPoint());
    });
}

// The first click of the double-click has already made its row current.
void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    guarded([&] {
        if (event->button() == Qt::LeftButton) emit doubleClicked();
    });
}

void DBGrid::wheelEvent(QWheelEvent* event) {
    guarded([&] {
        // Only the vertical angle delta is used; the event is accepted only when scrolling_
        // reports that it scrolled.
        if (scrolling_.wheel(event->angleDelta().y())) event->accept();
    });
}
