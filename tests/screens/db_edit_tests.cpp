// The data-aware edit on a real product table: display and edit text, refused and pasted
// characters, writing on leaving, Esc, clearing, cutting long text, a closed table, and the
// required-field check moving the focus.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "support/frame_screen.h"
#include "support/hostile_texts.h"
#include "locale_settings.h"

using namespace testing_support;
using B = NavigatorButton;

namespace {

// Number settings for one test, restored afterwards.
class LocaleScope {
public:
    // Saves the current settings before changing them, and picks the other of comma and dot as the
    // thousand separator, so a ',' decimal gives '.' thousands and '.' gives ','.
    explicit LocaleScope(QChar decimal) : saved_(LocaleSettings::current()) {
        LocaleSettings settings;
        settings.decimalSeparator = decimal;
        settings.thousandSeparator = decimal == ',' ? '.' : ',';
        settings.currencySymbol = "R$";
        settings.currencyFormat = 2;
        settings.currencyDecimals = 2;
        LocaleSettings::setCurrent(settings);
    }
    // Puts back the saved settings; each test declares its scope before the database and screen,
    // so it is destroyed after them and they never outlive the numbers they were built with.
    ~LocaleScope() { LocaleSettings::setCurrent(saved_); }

private:
    LocaleSettings saved_;
};

// Masks out the vertical flags so the comparisons below test only left or right alignment.
Qt::Alignment horizontal(const QLineEdit* edit) {
    return edit->alignment() & Qt::AlignHorizontal_Mask;
}

}  // namespace

// With a comma locale an unfocused edit shows the field's display text, such as the currency form
// "R$ 1,50", and a focused one shows the bare editing text "1,50".
TEST(DBEdit, ShowsDisplayTextUnfocusedAndEditTextFocused) {
    const LocaleScope locale(',');
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    struct Case {
        const char* field;
        const char* display;
        Qt::Alignment displayAlignment;
        const char* editing;
    };
    // Unfocused, number fields are right-aligned and text fields left-aligned; focused, every edit
    // is left-aligned.
    const Case cases[] = {
        {"Valor", "R$ 1,50", Qt::AlignRight, "1,50"},
        {"Status", "1", Qt::AlignRight, "1"},
        {"Id_Produto", "1", Qt::AlignRight, "1"},
        {"Produto", "P01", Qt::AlignLeft, "P01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DBEdit* edit = screen.edit(c.field);
        EXPECT_EQ(edit->text(), c.display);
        EXPECT_EQ(horizontal(edit), c.displayAlignment);
        screen.focus(c.field);
        EXPECT_EQ(edit->text(), c.editing);
        EXPECT_EQ(edit->selectedText(), c.editing);  // entered from the keyboard
        EXPECT_EQ(horizontal(edit), Qt::AlignLeft);
        screen.focus("Obs");
        EXPECT_EQ(edit->text(), c.display);
        EXPECT_EQ(horizontal(edit), c.displayAlignment);
    }
    // Only the focus moved, so no field was changed and the table never left Browse.
    EXPECT_EQ(screen.table().state(), DataSet::State::Browse);
}

TEST(DBEdit, RefusesLettersTypedIntoANumberButFailsOnPastedOnesWhenLeft) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    DBEdit* status = screen.edit("Status");

    // A refused key changes neither the text nor the table state.
    screen.type("Status", "a");
    EXPECT_EQ(status->text(), "1");
    EXPECT_EQ(screen.table().state(), DataSet::State::Browse);  // a refused key edits nothing

    // The '2' replaces the selected "1" and puts the table into Edit; the 'x' is refused.
    QTest::keyClicks(status, "2x");
    EXPECT_EQ(status->text(), "2");
    EXPECT_EQ(screen.table().state(), DataSet::State::Edit);

    // Pasting is not filtered per key, so the letters get into the number edit and only fail when
    // it is left.
    QGuiApplication::clipboard()->setText("abc");
    QTest::keySequence(status, QKeySequence::Paste);
    EXPECT_EQ(status->text(), "2abc");

    SeenBox seen;
    answerMessageBox(seen);
    // Tab tries to write "2abc"; the box is answered, the focus comes back to Status with its text
    // kept and selected, and the record stays in Edit.
    QTest::keyClick(status, Qt::Key_Tab);
    ASSERT_TRUE(waitForBox(seen));
    EXPECT_EQ(seen.text, "'2abc' is not a valid floating point value for field 'Status'");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == status; }));
    EXPECT_EQ(status->text(), "2abc");
    EXPECT_EQ(status->selectedText(), "2abc");
    EXPECT_EQ(screen.table().state(), DataSet::State::Edit);
    // Nothing was posted and the write failed, so the stored value is still the original one.
    EXPECT_EQ(screen.stored("Status"), QStringList({"1"}));
}

// Hostile pastes (invalid UTF-8 on the clipboard, a million characters, control characters,
// numbers beyond the range): a number field refuses what is not a finite number with the
// kind's message when the edit is left; a text field keeps its size; only that is stored.
TEST(DBEdit, HostilePastesGetTheKindsMessageAndStoreOnlyWhatTheRulesGive) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    // Bell, an escape sequence, a right-to-left override and a character outside the basic plane,
    // which takes a surrogate pair in the string.
    const QString control = QString::fromUtf16(u"\u0007\u001B[2J\u202E") +
                            QString::fromUcs4(U"\U0001F600");
    // An empty message means the paste is accepted on leaving, so no box is expected or answered.
    const struct {
        const char* field;
        QByteArray clipboard;
        QString message;  // empty: taken
    } cases[] = {
        {"Valor", "1e999", "'1e999' is not a valid floating point value for field 'Valor'"},
        {"Valor", "NaN", "'NaN' is not a valid floating point value for field 'Valor'"},
        {"Status", "-inf", "'-inf' is not a valid floating point value for field 'Status'"},
        {"Status", testing_support::invalidUtf8(),
         "'" + QString::fromUtf8(testing_support::invalidUtf8()) +
             "' is not a valid floating point value for field 'Status'"},
        {"Produto", QByteArray(1'000'000, 'x'), {}},
        {"Descricao", testing_support::invalidUtf8(), {}},
        {"Obs", control.toUtf8(), {}},
    };
    // A new QMimeData is made for each case because the clipboard takes ownership of the one it is
    // given.
    for (const auto& c : cases) {
        DBEdit* edit = screen.edit(c.field);
        screen.focus(c.field);
        auto mime = new QMimeData;
        mime->setData("text/plain", c.clipboard);
        QGuiApplication::clipboard()->setMimeData(mime);
        QTest::keySequence(edit, QKeySequence::Paste);
        SeenBox seen;
        // The answerer is only armed when a box is expected, so an accepted paste leaves no
        // pending answerer.
        if (!c.message.isEmpty()) answerMessageBox(seen);
        QTest::keyClick(edit, Qt::Key_Tab);
        if (c.message.isEmpty()) continue;
        ASSERT_TRUE(waitForBox(seen)) << c.field;
        EXPECT_EQ(seen.text, c.message);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }));
        // Esc puts the field's value back into the failing edit, so the next case starts from text
        // that can be written; this is why Valor and Status are stored unchanged.
        QTest::keyClick(edit, Qt::Key_Escape);
    }
    // After Post the million 'x' characters are cut to the field's 30, invalid UTF-8 is stored as
    // QString::fromUtf8 decodes it, the control text is kept as it was, and Valor stays a real
    // 1.5.
    screen.click(B::Post);
    EXPECT_EQ(screen.stored("Produto, Descricao, Obs, typeof(Valor), Valor, Status"),
              QStringList{QString(30, u'x') + "|" +
                          QString::fromUtf8(testing_support::invalidUtf8()) + "|" + control +
                          "|real|1.5|1"});
}

// The separator of the other locale is refused as a key, so "1,5" typed under a dot locale becomes
// "15"; a stored number always uses the dot.
TEST(DBEdit, AcceptsOnlyTheLocaleDecimalSeparator) {
    struct Case {
        QChar decimal;
        const char* typed;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {'.', "1,5", "15", "15"},
        {',', "1.5", "15", "15"},
        {',', "1,5", "1,5", "1.5"},
        {'.', "1.5", "1.5", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a fresh locale, database and screen, with the locale set before the
        // screen is built.
        const LocaleScope locale(c.decimal);
        TempDatabase database;
        FrameScreen screen(database);
        screen.addProducts(1);
        screen.open();
        screen.type("Status", c.typed);
        EXPECT_EQ(screen.edit("Status")->text(), c.shown);
        screen.click(B::Post);
        EXPECT_EQ(screen.stored("Status"), QStringList({c.stored}));
    }
}

// Leaving writes the text and then shows the stored value: "007" comes back as 7, "2,5" is
// formatted as "R$ 2,50" and stored as 2.5, and 110 characters of Obs are cut to 100.
TEST(DBEdit, LeavingWritesTheTextAndShowsTheStoredValue) {
    const LocaleScope locale(',');
    const QString longText(110, 'x');
    struct Case {
        const char* field;
        QString typed;
        QString shownAfter;
        QString stored;
    };
    const Case cases[] = {
        {"Status", "007", "7", "7"},
        {"Valor", "2,5", "R$ 2,50", "2.5"},
        {"Obs", longText, longText.left(100), longText.left(100)},  // cut to the field's size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TempDatabase database;
        FrameScreen screen(database);
        screen.addProducts(1);
        screen.open();
        screen.type(c.field, c.typed);
        // The edit has no length limit of its own; the text is only cut when it is written to the
        // field.
        EXPECT_EQ(screen.edit(c.field)->text(), c.typed);  // no length limit while typing
        QTest::keyClick(screen.edit(c.field), Qt::Key_Tab);
        EXPECT_EQ(screen.edit(c.field)->text(), c.shownAfter);
        screen.click(B::Post);
        EXPECT_EQ(screen.stored(c.field), QStringList({c.stored}));
    }
}

// An emptied number field is stored as NULL, not as 0.
TEST(DBEdit, ClearedNumbersAreStoredEmptyNotZero) {
    for (const char* field : {"Status", "Valor"}) {
        SCOPED_TRACE(field);
        TempDatabase database;
        FrameScreen screen(database);
        screen.addProducts(1);
        screen.open();
        screen.focus(field);
        // Focusing selected the whole text, so one Delete empties the edit.
        QTest::keyClick(screen.edit(field), Qt::Key_Delete);  // the whole text was selected
        screen.click(B::Post);
        EXPECT_EQ(screen.stored(field), QStringList({"NULL"}));
    }
}

// Descricao is written when Tab leaves it, and then Produto is changed without leaving it.
TEST(DBEdit, EscRestoresOnlyThatEditAndKeepsTheRecordPending) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    screen.type("Descricao", "d");
    QTest::keyClick(screen.edit("Descricao"), Qt::Key_Tab);
    screen.type("Produto", "abc");

    // Esc restores only Produto, from its field, and selects it; the written Descricao keeps "d"
    // and the record stays pending with Cancel enabled.
    QTest::keyClick(screen.edit("Produto"), Qt::Key_Escape);
    EXPECT_EQ(screen.edit("Produto")->text(), "P01");
    EXPECT_EQ(screen.edit("Produto")->selectedText(), "P01");
    EXPECT_EQ(screen.edit("Descricao")->text(), "d");
    EXPECT_EQ(screen.table().state(), DataSet::State::Edit);
    EXPECT_TRUE(screen.button(B::Cancel)->isEnabled());

    // Cancel drops the whole pending record, so Descricao goes back to empty and the stored row
    // never changed.
    screen.click(B::Cancel);
    EXPECT_EQ(screen.edit("Descricao")->text(), "");
    EXPECT_EQ(screen.table().state(), DataSet::State::Browse);
    EXPECT_EQ(screen.stored("Produto, Descricao"), QStringList({"P01|NULL"}));
}

// Typing into an empty open table starts an Insert instead of an Edit.
TEST(DBEdit, TypingIntoAnEmptyTableInsertsARecord) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.open();
    screen.type("Produto", "Arroz");
    EXPECT_EQ(screen.table().state(), DataSet::State::Insert);
    screen.click(B::Post);
    // The new row gets Id_Produto 1, and both edits then show what was stored.
    EXPECT_EQ(screen.stored("Id_Produto, Produto"), QStringList({"1|Arroz"}));
    EXPECT_EQ(screen.edit("Id_Produto")->text(), "1");
    EXPECT_EQ(screen.edit("Produto")->text(), "Arroz");
}

// The screen is shown without opening the table, so every edit is read-only and empty, and typing
// into one changes nothing.
TEST(DBEdit, IsEmptyAndReadOnlyWhileTheTableIsClosed) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.show();
    for (DBEdit* edit : screen.frame().edits()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), "");
    }
    screen.type("Produto", "abc");
    EXPECT_EQ(screen.edit("Produto")->text(), "");
}

// The invoice table and layout at 386 by 382; posting with only Numero_NF filled reports the empty
// Id_Cliente, moves the focus to its edit, and stays in Insert with nothing stored.
TEST(DBEdit, MissingRequiredValueTakesTheFocusToItsEdit) {
    TempDatabase database;
    FrameScreen screen(database, schema::notaFiscal(), invoiceLayout(), {386, 382});
    screen.open();
    screen.type("Numero_NF", "5");
    const SeenBox seen = screen.clickAnswering(B::Post);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, "Field 'Id_Cliente' must have a value.");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == screen.edit("Id_Cliente"); }));
    EXPECT_EQ(screen.table().state(), DataSet::State::Insert);
    EXPECT_EQ(screen.edit("Numero_NF")->text(), "5");
    EXPECT_TRUE(screen.stored("Numero_NF").isEmpty());
}

// Paste chosen from the edit's context menu must put the table into Edit just as the key sequence
// does.
TEST(DBEdit, PasteFromTheContextMenuEntersEditing) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    DBEdit* produto = screen.edit("Produto");
    screen.focus("Produto");
    QGuiApplication::clipboard()->setText("Colado");

    bool pasted = false;
    // The context menu runs its own event loop while the event is being sent, so the Paste action
    // is found and triggered from a timer; if no popup is open, nothing is pasted and the wait
    // below fails.
    QTimer::singleShot(50, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->text().startsWith("&Paste")) {
                action->trigger();
                pasted = true;
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), produto->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(produto, &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasted; }));
    EXPECT_EQ(produto->text(), "Colado");
    EXPECT_EQ(screen.table().state(), DataSet::State::Edit);
    screen.click(B::Post);
    EXPECT_EQ(screen.stored("Produto"), QStringList({"Colado"}));
}

// Two edits holding text that cannot be written: going from one to the other reports the one
// left and returns to it, once, instead of the two taking the focus from each other forever.
TEST(DBEdit, TwoUnwritableEditsReportOneFailureAtATime) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    DBEdit* status = screen.edit("Status");
    DBEdit* valor = screen.edit("Valor");
    QGuiApplication::clipboard()->setText("abc");
    screen.focus("Status");
    QTest::keySequence(status, QKeySequence::Paste);
    // Another window takes the focus while the focus of the screen moves on to Valor.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    valor->setFocus();
    screen.show();
    ASSERT_EQ(QApplication::focusWidget(), valor);
    QTest::keySequence(valor, QKeySequence::Paste);

    // Every 10 ms any modal box is answered with its default button and its text recorded; after
    // six the recording stops, so two edits that took the focus from each other could not run on
    // forever.
    QStringList seen;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen.size() > 5) return;
        seen << box->text();
        box->defaultButton()->click();
    });
    answerer.start(10);
    // Clicking Status leaves Valor, whose text fails; the extra 200 ms lets any further box show
    // before exactly one message is expected and the focus is checked to still be on Valor.
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }));
    QTest::qWait(200);
    EXPECT_EQ(seen, QStringList{"'abc1.50' is not a valid floating point value for field 'Valor'"});
    EXPECT_EQ(QApplication::focusWidget(), valor);
    EXPECT_EQ(status->text(), "abc");  // still to be written
}

// An edit the focus reached only to be taken back by an edit whose text cannot be written looks
// unfocused from then on: display text, numbers right-aligned, on every record it shows.
TEST(DBEdit, AnEditTheFocusIsTakenBackFromShowsItsDisplayText) {
    // In each case the failing edit holds text its field cannot write, and leaving it by a click
    // or by Tab moves the focus briefly to another number edit before it is taken back.
    const LocaleScope locale('.');
    struct Case {
        const char* path;
        const char* failing;
        std::function<void(FrameScreen&, DBEdit*)> fill;
        std::function<void(FrameScreen&, DBEdit*)> leave;
        const char* other;
    };
    const Case cases[] = {
        {"click", "Id_Produto",
         [](FrameScreen& screen, DBEdit*) { screen.type("Id_Produto", "99999999999"); },
         [](FrameScreen& screen, DBEdit*) {
             QTest::mouseClick(screen.edit("Valor"), Qt::LeftButton, {}, QPoint(5, 5));
         },
         "Valor"},
        {"Tab", "Status",
         [](FrameScreen& screen, DBEdit* status) {
             QGuiApplication::clipboard()->setText("xyz");
             screen.focus("Status");
             QTest::keySequence(status, QKeySequence::Paste);
         },
         [](FrameScreen&, DBEdit* status) { QTest::keyClick(status, Qt::Key_Tab); },
         "Id_Produto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempDatabase database;
        FrameScreen screen(database);
        // Two products so that Next and Prior have another record to show.
        screen.addProducts(2);
        screen.open();
        DBEdit* failing = screen.edit(c.failing);
        DBEdit* other = screen.edit(c.other);
        c.fill(screen, failing);
        SeenBox seen;
        answerMessageBox(seen);
        c.leave(screen, failing);
        ASSERT_TRUE(waitForBox(seen));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == failing; }));

        const auto showsDisplayText = [&](const char* after) {
            SCOPED_TRACE(after);
            // The other edit must show its field's display text and right alignment after the
            // failure, after Cancel, and on every record Next and Prior reach.
            EXPECT_EQ(other->text(), other->field()->displayText());
            EXPECT_EQ(horizontal(other), Qt::AlignRight);
        };
        showsDisplayText("the failure");
        screen.click(B::Cancel);
        showsDisplayText("Cancel");
        screen.click(B::Next);
        showsDisplayText("Next");
        screen.click(B::Prior);
        showsDisplayText("Prior");
        EXPECT_EQ(screen.edit("Valor")->text(), "R$ 1.50");
    }
}
