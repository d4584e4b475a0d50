/*
 * Keeps the stored rows shown above and below the current record, which sits at slot above_.size()
 * between them, with slots numbered top to bottom. rebuild asks the data set for neighbours on
 * both sides and picks the current record's slot in one of two ways: from the distance of the
 * grid's own move, or by finding a neighbour that was shown before. It then keeps as many rows as
 * the screen takes. invalidate marks the window stale and rebuild clears that mark. displayText
 * reads the current line from the field and every other line from a stored row.
 */
#include "grid_row_window.h"

#include <algorithm>

#include "data_set.h"
#include "locale_settings.h"

// An empty window counts as up to date and at both ends.
void GridRowWindow::clear() {
    above_.clear();
    below_.clear();
    hasCurrent_ = false;
    atTop_ = atBottom_ = true;
    stale_ = false;
}

int GridRowWindow::slotCount() const {
    if (!hasCurrent_) return 0;
    return static_cast<int>(above_.size() + 1 + below_.size());
}

// With 2 rows above and 3 below, slots 0 and 1 index above_, slot 2 is the current line, slot 4
// gives below_[1], and slot 6 gives nullptr.
const Record* GridRowWindow::storedRow(int slot) const {
    const int current = currentSlot();
    if (slot < current) return slot >= 0 ? &above_[slot] : nullptr;
    const int index = slot - current - 1;
    // On the current slot the index is -1, so this test must come before any indexing.
    if (slot == current || index >= static_cast<int>(below_.size())) return nullptr;
    return &below_[index];
}

QString GridRowWindow::displayText(const Field& field, int slot) const {
    if (!hasCurrent_) return {};
    if (slot == currentSlot()) return field.displayText();  // pending values included
    const Record* row = storedRow(slot);
    const int index = field.columnIndex();
    if (!row || index < 0 || index >= static_cast<int>(row->values.size())) return {};
    return fieldtext::displayText(field.kind(), row->values[index], LocaleSettings::current());
}

// Skips the current line because storedRow gives nullptr there; the first match wins.
int GridRowWindow::slotOfRowId(std::int64_t rowid) const {
    for (int slot = 0; slot < slotCount(); ++slot) {
        const Record* row = storedRow(slot);
        if (row && row->id == rowid) return slot;
    }
    return -1;
}

// Where the current record stood among the lines shown before, judged by its neighbours.
int GridRowWindow::findCurrent(const std::vector<Record>& before,
                               const std::vector<Record>& after) const {
    // Reads the old above_ and below_ before rebuild replaces them. If the row after the current
    // record stood at slot 5, the current record goes to slot 4. The result may be out of range
    // and is clamped by the caller.
    if (!after.empty()) {
        const int slot = slotOfRowId(after.front().id);
        if (slot >= 0) return slot - 1;
    }
    if (!before.empty()) {
        const int slot = slotOfRowId(before.front().id);
        if (slot >= 0) return slot + 1;
    }
    return currentSlot();
}

void GridRowWindow::rebuild(DataSet& dataSet, int fullRows, int drawnRows,
                            std::optional<int> moved) {
    stale_ = false;
    // In Insert state an empty data set still has a current line for the new record.
    hasCurrent_ = dataSet.active() &&
                  (!dataSet.isEmpty() || dataSet.state() == DataSet::State::Insert);
    if (!hasCurrent_) {
        clear();
        return;
    }
    fullRows = std::max(fullRows, 1);
    drawnRows = std::max(drawnRows, fullRows);

    // At least one row is asked for on each side, so that atTop_ and atBottom_ stay correct even
    // with a single full line.
    std::vector<Record> before = dataSet.neighbours(std::max(fullRows - 1, 1), false);
    std::vector<Record> after = dataSet.neighbours(std::max(drawnRows - 1, 1), true);
    const int availableAbove = static_cast<int>(before.size());
    const int availableBelow = static_cast<int>(after.size());

    // A current record at slot 3 moved by +2 goes to slot 5.
    int slot = moved ? currentSlot() + *moved : findCurrent(before, after);
    // With 10 full lines and 4 rows available above, slot 7 becomes 4. If only 3 rows lie below
    // slot 2, the fill that follows moves the slot to min(availableAbove, 6).
    slot = std::clamp(slot, 0, std::min(fullRows - 1, availableAbove));
    // Near the end of the rows, lines left empty below are filled from above.
    if (availableBelow < fullRows - 1 - slot)
        slot = std::min(availableAbove, fullRows - 1 - availableBelow);

    // above_ becomes before[slot-1] down to before[0], in that order.
    above_.assign(before.rbegin() + (availableAbove - slot), before.rend());
    const int shownBelow = std::min(availableBelow, drawnRows - 1 - slot);
    below_.assign(after.begin(), after.begin() + shownBelow);
    // These flags come from what the data set returned, not from what was kept.
    atTop_ = before.empty();
    atBottom_ = after.empty();
}
