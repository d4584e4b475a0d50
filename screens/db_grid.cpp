#include "db_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "abandoned_press.h"
#include "data_set.h"
#include "data_source.h"
#include "screen_font.h"
#include "event_guard.h"
#include "grid_painter.h"

namespace {

// The vertical scroll bar tells only where the current record is: top, middle or bottom.
constexpr int scrollTop = 0;
constexpr int scrollMiddle = 2;
constexpr int scrollBottom = 4;

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QAbstractScrollArea(parent), titleFont_(screenFont()) {
    setFocusPolicy(Qt::StrongFocus);
    setBorderStyle(BorderStyle::Single);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);

    QScrollBar* bar = verticalScrollBar();
    bar->setRange(scrollTop, scrollBottom);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this](int action) { guarded([&] { scrollBarAction(action); }); });
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this] { guarded([&] { scrollBarReleased(); }); });
}

DBGrid::~DBGrid() {
    link_.join(nullptr);
    // Gone before the grid's members, so its last focus change finds the grid whole.
    editor_.destroyEditor();
}

// ---- Settings ------------------------------------------------------------------------------

void DBGrid::setDataSource(DataSource* source) {
    if (link_.join(source)) activeChanged();
}

void DBGrid::setOptions(GridOptions options) {
    options_ = options;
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
    rebuildColumns();
}

QString DBGrid::columnTitle(int column) const { return columns_.at(column).title; }

int DBGrid::columnWidth(int column) const { return columns_.at(column).width; }

Field* DBGrid::columnField(int column) const { return columns_.at(column).field; }

bool DBGrid::isEditorOpen() const { return editor_.isShown(); }

QLineEdit* DBGrid::cellEditor() const { return editor_.editor(); }

// ---- State ---------------------------------------------------------------------------------

DataSet* DBGrid::dataSet() const { return link_.dataSet(); }

bool DBGrid::isActive() const {
    DataSet* data = dataSet();
    return data && data->active() && columns_.count() > 0;
}

Field* DBGrid::currentField() const {
    if (!isActive() || currentColumn_ >= columns_.count()) return nullptr;
    return columns_.at(currentColumn_).field;
}

bool DBGrid::canEditCells() const {
    return options_.testFlag(dgEditing) && !options_.testFlag(dgRowSelect);
}

bool DBGrid::canModifyRows() const { return isActive() && dataSet()->modifiable(); }

// A new row nobody has typed into yet.
bool DBGrid::onUnchangedNewRow() const {
    DataSet* data = dataSet();
    return data && data->state() == DataSet::State::Insert && !data->modified() &&
           !editor_.hasUnwrittenText();
}

bool DBGrid::newRowAtEnd() { return dataSet()->neighbours(1, true).empty(); }

// ---- What the data source tells the grid ---------------------------------------------------

void DBGrid::activeChanged() {
    editor_.dropUnwrittenText();
    currentColumn_ = 0;
    leftColumn_ = 0;
    rebuildColumns();
    if (!isActive()) editor_.close();
}

void DBGrid::dataSetChanged() {
    editor_.dropUnwrittenText();
    editor_.reloadTextIfChanged();
    invalidateRows();
}

void DBGrid::dataSetScrolled() {
    editor_.dropUnwrittenText();
    editor_.reloadTextIfChanged();
    invalidateRows();
}

void DBGrid::recordChanged(Field* field) {
    if (field && field == currentField()) editor_.dropUnwrittenText();
    if (!editor_.hasUnwrittenText()) editor_.reloadTextIfChanged();
    viewport()->update();
}

void DBGrid::editingChanged() {
    DataSet* data = dataSet();
    if (!data || !data->pending()) {
        editor_.dropUnwrittenText();
        editor_.reloadTextIfChanged();
    }
    viewport()->update();
}

void DBGrid::updateData() {
    editor_.write();
}

bool DBGrid::focusField(Field* field) {
    const int column = columns_.indexOf(field);
    if (column < 0 || !canEditCells()) return false;
    currentColumn_ = column;
    ensureColumnVisible(column);
    setFocus(Qt::OtherFocusReason);
    editor_.open();
    return true;
}

// ---- The current cell, as the cell editor sees it -----------------------------------------

QRect DBGrid::currentCellRect() {
    ensureRows();
    const GridGeometry geometry = geometryNow();
    QRect cell = geometry.cellRect(rows_.currentSlot(), currentColumn_);
    cell.setLeft(std::max(cell.left(), geometry.fixedWidth()));  // never over the indicator
    return cell;
}

bool DBGrid::beginRowEdit() {
    if (!isActive() || !link_.source()) return false;
    return link_.source()->edit();
}

void DBGrid::gridKeyPressed(QKeyEvent* event) { handleKey(event); }

void DBGrid::editorFocusLost(QFocusEvent* event) { focusLeftGrid(event); }

bool DBGrid::hasFocusWithin() const { return hasFocus() || editor_.hasFocus(); }

// Focus went from the grid or its editor to another control of the same window.
void DBGrid::focusLeftGrid(QFocusEvent* event) {
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget* now = QApplication::focusWidget();
    if (!now || now == this || isAncestorOf(now) || now->window() != window()) return;
    guarded([&] {
        viewport()->update();
        DataSet* data = dataSet();
        if (!data || !data->active()) {
            editor_.close();
            return;
        }
        if (options_.testFlag(dgCancelOnExit) && onUnchangedNewRow()) {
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
        editor_.close();
    });
}

// ---- Layout --------------------------------------------------------------------------------

int DBGrid::rowHeight() const { return fontMetrics().height() + 3; }

int DBGrid::titleHeight() const { return QFontMetrics(titleFont_).height() + 4; }

GridGeometry DBGrid::geometryNow() const {
    return GridGeometry(columns_, options_, rowHeight(), titleHeight(), viewport()->size(), leftColumn_);
}

void DBGrid::rebuildColumns() {
    DataSet* data = dataSet();
    if (data && data->active())
        columns_.build(*data, fontMetrics(), QFontMetrics(titleFont_), options_.testFlag(dgTitles));
    else
        columns_.clear();
    if (currentColumn_ >= columns_.count()) currentColumn_ = 0;
    invalidateRows();
    updateScrollBars();
}

void DBGrid::invalidateRows() {
    rows_.invalidate();
    scheduleRelayout();
    viewport()->update();
}

// Layout waits until the data set has finished what it is doing.
void DBGrid::scheduleRelayout() {
    if (relayoutQueued_) return;
    relayoutQueued_ = true;
    QTimer::singleShot(0, this, [this] { guarded([&] { relayout(); }); });
}

void DBGrid::relayout() {
    relayoutQueued_ = false;
    ensureRows();
    updateScrollBars();
    editor_.place();
}

void DBGrid::ensureRows() {
    if (!rows_.stale()) return;
    const std::optional<int> moved = moveHint_;
    moveHint_.reset();
    DataSet* data = dataSet();
    if (!isActive()) {
        rows_.clear();
        return;
    }
    const GridGeometry geometry = geometryNow();
    rows_.rebuild(*data, geometry.fullRows(), geometry.drawnRows(), moved);
}

int DBGrid::visibleRowCount() const { return geometryNow().fullRows(); }

int DBGrid::currentRowSlot() {
    ensureRows();
    return rows_.currentSlot();
}

QString DBGrid::cellText(int slot, int column) {
    ensureRows();
    if (column < 0 || column >= columns_.count()) return {};
    return rows_.displayText(*columns_.at(column).field, slot);
}

QRect DBGrid::titleRect(int column) const { return geometryNow().titleRect(column); }

QRect DBGrid::rowRect(int slot) const { return geometryNow().rowRect(slot); }

QRect DBGrid::cellRect(int slot, int column) const { return geometryNow().cellRect(slot, column); }

// The grid scrolls sideways by whole columns: the column comes in as the left one, or as far
// right as it shows whole (a column wider than the grid becomes the left one).
void DBGrid::ensureColumnVisible(int column) {
    if (column < 0 || column >= columns_.count()) return;
    const GridGeometry geometry = geometryNow();
    int left = std::min(leftColumn_, column);
    while (left < column && left + geometry.wholeColumnsFrom(left) <= column) ++left;
    if (left != leftColumn_) {
        leftColumn_ = left;
        updateScrollBars();
    }
    editor_.place();
    viewport()->update();
}

void DBGrid::updateScrollBars() {
    const GridGeometry geometry = geometryNow();
    QScrollBar* across = horizontalScrollBar();  // its value is the left column
    const int lastLeft = geometry.lastLeftColumn();
    settingScrollBar_ = true;
    leftColumn_ = std::clamp(leftColumn_, 0, lastLeft);
    across->setRange(0, lastLeft);
    across->setPageStep(geometry.wholeColumnsFrom(leftColumn_));
    across->setSingleStep(1);
    across->setValue(leftColumn_);

    verticalScrollBar()->setValue(scrollPosition());
    settingScrollBar_ = false;
}

int DBGrid::scrollPosition() const {
    if (!rows_.hasCurrent() || rows_.stale() || rows_.atTop()) return scrollTop;
    return rows_.atBottom() ? scrollBottom : scrollMiddle;
}

void DBGrid::scrollContentsBy(int, int) {
    if (settingScrollBar_) return;
    leftColumn_ = horizontalScrollBar()->value();
    editor_.place();
    viewport()->update();
}

void DBGrid::setCurrentColumn(int column) {
    if (column < 0 || column >= columns_.count()) return;
    if (column != currentColumn_) {
        editor_.write();
        currentColumn_ = column;
        if (editor_.isOpen()) editor_.loadText();
    }
    ensureColumnVisible(column);
}

// ---- Events --------------------------------------------------------------------------------

// Tab and Shift+Tab move between cells, so they never reach the focus chain.
bool DBGrid::event(QEvent* event) {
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
    if (event->type() == QEvent::FontChange) guarded([&] { rebuildColumns(); });
    if (event->type() == QEvent::LocaleChange) viewport()->update();
}

void DBGrid::paintEvent(QPaintEvent* event) {
    guarded([&] {
        ensureRows();
        QPainter painter(viewport());
        const GridGeometry geometry = geometryNow();
        GridPaintState state{geometry, columns_, rows_, options_, font(), titleFont_, palette()};
        state.currentColumn = currentColumn_;
        state.focused = hasFocusWithin();
        DataSet* data = dataSet();
        if (data && data->state() == DataSet::State::Edit) state.mark = GridPaintState::Mark::Edit;
        if (data && data->state() == DataSet::State::Insert) state.mark = GridPaintState::Mark::Insert;
        paintGrid(painter, event->rect(), state);
    });
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    guarded([&] {
        invalidateRows();
        updateScrollBars();
    });
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        if (!handleKey(event)) event->ignore();
    });
}

void DBGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    editor_.takeFocus(event->reason());
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    focusLeftGrid(event);
    viewport()->update();
}
