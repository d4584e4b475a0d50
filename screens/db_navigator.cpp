/*
 * Lays out ten NavigatorButtonWidget children in NavigatorButton order, naming each and giving it
 * a hint from one table, and shares the bar's width among them. A click goes through buttonClicked
 * to act, which calls the matching DataSet operation, and then to updateButtons. Every data-link
 * notification also calls updateButtons, which works out each button's enabled state from the data
 * set's active, modifiable, pending, bof, eof and empty flags. buttons_, the hint table and the
 * enabled table are all indexed by the enum value, so they must list the buttons in the same
 * order.
 */
#include "db_navigator.h"

#include <QAbstractButton>
#include <QPainter>

#include "confirm_delete.h"
#include "data_set.h"
#include "data_source.h"
#include "event_guard.h"
#include "frame_texts.h"

namespace {

// Timings in milliseconds for the auto-repeat of Prior and Next.
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;

struct ButtonInfo {
    const char* name;
    // A reference to a string in frametexts; the table keeps no copy.
    const QString& hint;
};

const ButtonInfo& info(NavigatorButton which) {
    // The table is indexed by the enum value cast to int, so its entries must follow
    // NavigatorButton order.
    static const ButtonInfo table[navigatorButtonCount] = {
        {"First", frametexts::hintFirst},   {"Prior", frametexts::hintPrior},
        {"Next", frametexts::hintNext},     {"Last", frametexts::hintLast},
        {"Insert", frametexts::hintInsert}, {"Delete", frametexts::hintDelete},
        {"Edit", frametexts::hintEdit},     {"Post", frametexts::hintPost},
        {"Cancel", frametexts::hintCancel}, {"Refresh", frametexts::hintRefresh},
    };
    return table[static_cast<int>(which)];
}

// A navigator button in the flat look: a single dark outline instead of 3-D bevels, the
// picture shifted by a pixel while pressed, and the greyed picture while disabled.
class NavigatorButtonWidget : public QAbstractButton {
public:
    NavigatorButtonWidget(NavigatorButton which, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(info(which).name);
        setProperty("hint", info(which).hint);
        setIcon(navigatorIcon(which));
        setIconSize({navigatorGlyphSize, navigatorGlyphSize});
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The rectangle shrinks by a pixel on the right and bottom because drawRect with a
        // one-pixel pen covers one pixel beyond its rectangle on those sides.
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(frame);
        if (isDown()) {
            // While pressed, a Mid-coloured line inside the top and left edges gives the sunken
            // look.
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(1, 1, frame.right() - 1, 1);
            painter.drawLine(1, 1, 1, frame.bottom() - 1);
        }
        const QPixmap picture =
            icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The picture is centred by integer division; for example, a 24-pixel-wide button with a
        // 16-pixel icon puts the picture at x 4.
        QPoint at((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2);
        if (isDown()) at += QPoint(1, 1);
        painter.drawPixmap(at, picture);
    }
};

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName("DBNavigator");
    setFocusPolicy(Qt::NoFocus);
    // A bar of 240 pixels gives each of the ten buttons 24 pixels.
    resize(240, 25);
    for (int i = 0; i < navigatorButtonCount; ++i) {
        const auto which = static_cast<NavigatorButton>(i);
        auto* button = new NavigatorButtonWidget(which, this);
        if (which == NavigatorButton::Prior || which == NavigatorButton::Next) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(repeatDelayMs);
            button->setAutoRepeatInterval(repeatIntervalMs);
        }
        // which is captured by value, so each connection keeps its own button's action.
        connect(button, &QAbstractButton::clicked, this, [this, which] { buttonClicked(which); });
        buttons_[i] = button;
    }
    placeButtons();
    // With no data source yet, open is false, so updateButtons starts with all ten buttons
    // disabled.
    updateButtons();
}

DBNavigator::~DBNavigator() = default;

void DBNavigator::setDataSource(DataSource* source) {
    // The buttons are updated only when join returns true.
    if (link_.join(source)) updateButtons();
}

QAbstractButton* DBNavigator::button(NavigatorButton which) const {
    return buttons_[static_cast<int>(which)];
}

QString DBNavigator::hint(NavigatorButton which) {
    return info(which).hint;
}

void DBNavigator::activeChanged() { updateButtons(); }
void DBNavigator::dataSetChanged() { updateButtons(); }
void DBNavigator::dataSetScrolled() { updateButtons(); }
void DBNavigator::editingChanged() { updateButtons(); }

void DBNavigator::resizeEvent(QResizeEvent*) { placeButtons(); }

// Each button is the bar's width shared by the ten, and as high as the bar.
void DBNavigator::placeButtons() {
    // The width is divided as integers, so any remainder stays empty at the right; for example,
    // 245 pixels gives ten 24-pixel buttons and 5 spare pixels.
    const int buttonWidth = width() / navigatorButtonCount;
    for (int i = 0; i < navigatorButtonCount; ++i)
        buttons_[i]->setGeometry(i * buttonWidth, 0, buttonWidth, height());
}

DataSet* DBNavigator::dataSet() const { return link_.dataSet(); }

void DBNavigator::buttonClicked(NavigatorButton which) {
    guarded([&] {
        DataSet* data = dataSet();
        // With no data set, or an inactive one, a click does nothing.
        if (!data || !data->active()) return;
        try {
            act(which, *data);
        } catch (...) {
            // A held Prior or Next stops repeating rather than failing again behind the box.
            button(which)->setDown(false);
            updateButtons();
            // The failure is rethrown after the buttons are brought up to date, so it still leaves
            // buttonClicked.
            throw;
        }
        updateButtons();  // a move that found no further record changes only bof or eof
    });
}

void DBNavigator::act(NavigatorButton which, DataSet& data) {
    switch (which) {
    case NavigatorButton::First: data.first(); break;
    case NavigatorButton::Prior: data.prior(); break;
    case NavigatorButton::Next: data.next(); break;
    case NavigatorButton::Last: data.last(); break;
    case NavigatorButton::Insert: data.insert(); break;
    case NavigatorButton::Delete:
        // The record is removed only when confirmDelete returns true.
        if (confirmDelete(this)) data.remove();
        break;
    case NavigatorButton::Edit: data.edit(); break;
    case NavigatorButton::Post: data.post(); break;
    case NavigatorButton::Cancel: data.cancel(); break;
    case NavigatorButton::Refresh: data.refresh(); break;
    }
}

void DBNavigator::updateButtons() {
    const DataSet* data = dataSet();
    const bool open = data && data->active();
    const bool modifiable = open && data->modifiable();
    const bool pending = open && data->pending();
    // A closed data set counts as being at both ends, so none of the four move buttons is enabled.
    const bool atBeginning = !open || data->bof();
    const bool atEnd = !open || data->eof();
    const bool hasRecord = open && !data->isEmpty();  // a new record counts

    // Entries follow button order. For example, with an open, modifiable data set at its first
    // record with an insert pending, First and Prior are off, Next and Last follow eof, Edit is
    // off, and Post and Cancel are on.
    const bool enabled[navigatorButtonCount] = {
        !atBeginning, !atBeginning, !atEnd,   !atEnd,    modifiable,
        modifiable && hasRecord,    modifiable && !pending,
        modifiable && pending,      modifiable && pending, modifiable,
    };
    for (int i = 0; i < navigatorButtonCount; ++i) {
        if (!enabled[i]) buttons_[i]->setDown(false);  // also ends a held button's repeat
        buttons_[i]->setEnabled(enabled[i]);
    }
}
