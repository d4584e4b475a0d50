// The record editing frame: the exact positions of the three screens built on it, the panels
// following the window's size, the tab order with the scroll box keeping the focused edit in
// view, and the focus coming back when a screen is shown again.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include "bevel_panel.h"
#include "support/frame_screen.h"
#include "frame_scroll_box.h"

using namespace testing_support;

namespace {

// Expected top-left of a field's label and rectangle of its edit, each in the coordinates of the
// widget holding it, as QWidget::pos and geometry report them.
struct Placement {
    QPoint label;
    QRect edit;
};

// One screen's expected geometry: the screen name only labels failures, def and layout build the
// screen at the client size, and each rectangle is relative to its parent, so the scroll box sits
// inside Panel2 and the grid inside Panel3. A default QRect is empty, which is how the product row
// says it has no Panel3 or grid.
struct ScreenGeometry {
    const char* screen;
    const TableDef& def;
    FrameLayout layout;
    QSize client;
    QRect panel2, scrollBox, panel3, grid;  // panel3 and grid empty without a grid
    std::vector<Placement> fields;
};

// The panels stack down the client area: for the customer, Panel2 starts at 41 under Panel1 and
// Panel3 at 41 + 137 = 178, ending at 178 + 137 = 315; for the invoice, 41 + 176 = 217 and 217 +
// 165 = 382. Each scroll box and grid is inset 6 pixels on every side, so 373 - 12 = 361 wide and
// 137 - 12 = 125 high. Fields follow the table definition's field order.
std::vector<ScreenGeometry> screenGeometries() {
    return {
        {"customer", schema::pessoa(), customerLayout(), {373, 315},
         {0, 41, 373, 137}, {6, 6, 361, 125}, {0, 178, 373, 137}, {6, 6, 361, 125},
         {{{6, 6}, {6, 21, 65, 21}},
          {{77, 6}, {77, 21, 55, 21}},
          {{6, 44}, {6, 59, 265, 21}},
          {{6, 82}, {6, 97, 65, 21}},
          {{113, 82}, {113, 97, 65, 21}},
          {{6, 120}, {6, 135, 288, 21}},
          {{6, 158}, {6, 173, 65, 21}}}},
        {"product", schema::produto(), productLayout(), {373, 315},
         {0, 41, 373, 274}, {6, 6, 361, 262}, {}, {},
         {{{6, 6}, {6, 21, 55, 21}},
          {{67, 6}, {67, 21, 165, 21}},
          {{6, 44}, {6, 59, 288, 21}},
          {{6, 82}, {6, 97, 65, 21}},
          {{6, 120}, {6, 135, 288, 21}},
          {{6, 158}, {6, 173, 65, 21}}}},
        {"invoice", schema::notaFiscal(), invoiceLayout(), {386, 382},
         {0, 41, 386, 176}, {6, 6, 374, 164}, {0, 217, 386, 165}, {6, 6, 374, 153},
         {{{6, 6}, {6, 21, 65, 21}},
          {{77, 6}, {77, 21, 55, 21}},
          {{154, 6}, {154, 21, 65, 21}},
          {{225, 6}, {225, 21, 65, 21}},
          {{6, 44}, {6, 59, 55, 21}},
          {{6, 82}, {6, 97, 288, 21}},
          {{6, 120}, {6, 135, 65, 21}}}},
    };
}

// Sends the key to whichever widget has the focus and returns the one that has it afterwards;
// Qt::Key_Backtab moves backwards.
QWidget* pressTab(Qt::Key key = Qt::Key_Tab) {
    QTest::keyClick(QApplication::focusWidget(), key);
    return QApplication::focusWidget();
}

// Whether `widget` lies wholly inside the scroll box's visible part.
bool inView(const RecordFrame& frame, const QWidget* widget) {
    const QWidget* viewport = frame.scrollBox()->viewport();
    // mapTo follows the scroll content as it moves inside the viewport, so the rectangle reflects
    // the current scroll position rather than the edit's place in the content.
    const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return viewport->rect().contains(shown);
}

}  // namespace

// Every screen gets a fresh database and is offered a grid, even the product screen, which is
// expected to decline it and leave both Panel3 and detailGrid null.
TEST(RecordFrame, PlacesEveryScreenExactlyAsDesigned) {
    for (const ScreenGeometry& g : screenGeometries()) {
        SCOPED_TRACE(g.screen);
        TempDatabase database;
        FrameScreen screen(database, g.def, g.layout, g.client);
        RecordFrame& frame = screen.frame();
        // The grid is created as a child of the form; when the layout has a Panel3, the frame is
        // expected to reparent the grid into it.
        auto* grid = new QTableView(&screen.form());
        frame.setDetailGrid(grid);

        EXPECT_EQ(frame.panel1()->geometry(), QRect(0, 0, g.client.width(), 41));
        EXPECT_EQ(frame.navigator()->geometry(), QRect(8, 8, 240, 25));
        EXPECT_EQ(frame.panel2()->geometry(), g.panel2);
        EXPECT_EQ(frame.panel2()->caption(), "Panel2");
        EXPECT_EQ(frame.scrollBox()->geometry(), g.scrollBox);
        // The content's minimum size is the layout's scroll range, which the scroll box compares
        // with its own size to decide on scroll bars.
        EXPECT_EQ(frame.scrollContent()->minimumSize(), g.layout.scrollRange);
        if (g.panel3.isEmpty()) {
            EXPECT_EQ(frame.panel3(), nullptr);
            EXPECT_EQ(frame.detailGrid(), nullptr);
        } else {
            ASSERT_NE(frame.panel3(), nullptr);
            EXPECT_EQ(frame.panel3()->geometry(), g.panel3);
            EXPECT_EQ(grid->parentWidget(), frame.panel3());
            EXPECT_EQ(grid->geometry(), g.grid);
            EXPECT_EQ(grid->frameShape(), QFrame::NoFrame);
        }

        ASSERT_EQ(frame.edits().size(), g.fields.size());
        std::vector<FieldPlacement> placed;
        for (std::size_t i = 0; i < g.fields.size(); ++i) {
            const QString name = g.def.fields[i].name;
            SCOPED_TRACE(name.toStdString());
            const QLabel* label = frame.labels()[i];
            const DBEdit* edit = frame.edits()[i];
            // Labels are numbered from 1 in field order while edits take the field's name, so both
            // names depend on the index and the table definition agreeing.
            EXPECT_EQ(label->objectName(), QStringLiteral("Label%1").arg(i + 1));
            EXPECT_EQ(label->text(), name);
            EXPECT_EQ(label->pos(), g.fields[i].label);
            EXPECT_LE(label->width(), g.layout.fields[i].labelWidth);  // never into its neighbour
            EXPECT_EQ(label->buddy(), edit);
            EXPECT_EQ(edit->objectName(), "Edit" + name);
            EXPECT_EQ(edit->dataField(), name);
            EXPECT_EQ(edit->geometry(), g.fields[i].edit);
            placed.push_back({label->pos(), edit->geometry()});
        }
        // Recomputing the vertical range from the placements actually made must give the declared
        // range height, so a layout whose fields move without its range being updated fails here.
        EXPECT_EQ(framelayout::verticalRange(placed), g.layout.scrollRange.height());
    }
}

// Scroll bars are only visible on a shown window. At 200 by 150 the product's Panel2 is 150 - 41 =
// 109 high and its box 188 by 97, too small for an edit ending at 6 + 288 = 294 across or 173 + 21
// = 194 down, so both bars appear; at its designed size the customer box is 125 high against the
// same 194, so only the vertical one does.
TEST(RecordFrame, ShowsScrollBarsOnlyWhenTheRangeExceedsTheBox) {
    struct Case {
        const char* screen;
        QSize client;
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"customer", {373, 315}, true, false},
        {"product", {373, 315}, false, false},
        {"product", {200, 150}, true, true},
        {"invoice", {386, 382}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.client.width()));
        // Each case looks its screen up by name in the geometry table; a name absent from the
        // table would run no checks.
        for (const ScreenGeometry& g : screenGeometries()) {
            if (std::string(g.screen) != c.screen) continue;
            TempDatabase database;
            FrameScreen screen(database, g.def, g.layout, c.client);
            screen.show();
            EXPECT_EQ(screen.frame().scrollBox()->verticalScrollBar()->isVisible(), c.vertical);
            EXPECT_EQ(screen.frame().scrollBox()->horizontalScrollBar()->isVisible(),
                      c.horizontal);
        }
    }
}

// With a grid, Panel2 keeps its designed 137 pixels and Panel3 takes the rest: 400 - 178 = 222
// high, its grid inset 6 to 488 by 210. Without one, Panel2 takes 400 - 41 = 359 and its box 488
// by 347.
TEST(RecordFrame, LastPanelTakesWhatTheWindowGains) {
    TempDatabase database;
    FrameScreen withGrid(database, schema::pessoa(), customerLayout());
    auto* grid = new QTableView(&withGrid.form());
    withGrid.frame().setDetailGrid(grid);
    withGrid.show();
    withGrid.form().resize(500, 400);
    EXPECT_EQ(withGrid.frame().panel1()->geometry(), QRect(0, 0, 500, 41));
    EXPECT_EQ(withGrid.frame().panel2()->geometry(), QRect(0, 41, 500, 137));
    EXPECT_EQ(withGrid.frame().panel3()->geometry(), QRect(0, 178, 500, 222));
    EXPECT_EQ(grid->geometry(), QRect(6, 6, 488, 210));

    // The second screen shares the first one's database and has no grid attached.
    FrameScreen withoutGrid(database);
    withoutGrid.show();
    withoutGrid.form().resize(500, 400);
    EXPECT_EQ(withoutGrid.frame().panel2()->geometry(), QRect(0, 41, 500, 359));
    EXPECT_EQ(withoutGrid.frame().scrollBox()->geometry(), QRect(6, 6, 488, 347));
}

TEST(RecordFrame, TabVisitsTheEditsThenTheGridKeepingTheEditInView) {
    TempDatabase database;
    FrameScreen screen(database, schema::pessoa(), customerLayout());
    RecordFrame& frame = screen.frame();
    auto* grid = new QTableView(&screen.form());
    frame.setDetailGrid(grid);
    // The inserted row gives the first edit a value, so the selection check after the first Tab
    // has text to select.
    database.exec("insert into pessoa (Id_Cliente, Nome) values (7, 'Ana')");
    screen.open();

    EXPECT_EQ(QApplication::focusWidget(), frame.panel1());  // no control shows a focus mark
    EXPECT_EQ(pressTab(), frame.edit("Id_Cliente"));
    // Entering an edit by Tab selects its whole text.
    EXPECT_EQ(frame.edit("Id_Cliente")->selectedText(), "7");
    // The remaining edits in tab order; Obs and Status lie below the box's visible height, so each
    // must be scrolled into view as it gains the focus.
    for (const char* field : {"Id_Pessoa", "Nome", "Id_Endereco_Padrao", "Telefone", "Obs",
                              "Status"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(pressTab(), frame.edit(field));
        EXPECT_TRUE(inView(frame, frame.edit(field)));
    }
    EXPECT_EQ(pressTab(), grid);

    // The box has scrolled down to Status by now, so giving the first edit the focus by mouse must
    // scroll it back up.
    grid->clearFocus();
    frame.edit("Id_Cliente")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(inView(frame, frame.edit("Id_Cliente")));
    EXPECT_EQ(frame.scrollBox()->verticalScrollBar()->value(), 21 - 6);  // 6 pixels to spare
    EXPECT_EQ(pressTab(Qt::Key_Backtab), grid);  // backwards past the first edit
}

// A control added to the scroll box keeps the geometry it was given inside the scroll content and
// joins the tab order after the last edit and before the grid.
TEST(RecordFrame, ScrollBoxControlsFollowTheEditsInTabOrder) {
    TempDatabase database;
    FrameScreen screen(database, schema::notaFiscal(), invoiceLayout(), {386, 382});
    RecordFrame& frame = screen.frame();
    auto* grid = new QTableView(&screen.form());
    frame.setDetailGrid(grid);
    auto* button = new QPushButton("Button1");
    frame.addScrollBoxControl(button, {232, 128, 129, 25});
    screen.open();

    EXPECT_EQ(button->parentWidget(), frame.scrollContent());
    EXPECT_EQ(button->geometry(), QRect(232, 128, 129, 25));
    screen.focus("Status");
    EXPECT_EQ(pressTab(), button);
    EXPECT_EQ(pressTab(), grid);
}

// Hiding the form and showing it again must give the focus back to the edit that had it and keep
// its unposted text: the table stays in Edit and the stored value is still the one added before.
TEST(RecordFrame, ShownAgainTheScreenKeepsTheFocusAndTheTypedText) {
    TempDatabase database;
    FrameScreen screen(database);
    screen.addProducts(1);
    screen.open();
    screen.type("Produto", "abc");
    screen.form().hide();
    // Lets the hide take effect before the form is shown again.
    QApplication::processEvents();

    screen.show();
    // The focus may only come back once events are handled, so the check waits for it rather than
    // reading it once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == screen.edit("Produto"); }));
    EXPECT_EQ(screen.edit("Produto")->text(), "abc");
    EXPECT_EQ(screen.table().state(), DataSet::State::Edit);
    EXPECT_EQ(screen.stored("Produto"), QStringList({"P01"}));

    // Tab leaves the edit before Post is clicked; after the post the stored value is the typed
    // "abc".
    QTest::keyClick(screen.edit("Produto"), Qt::Key_Tab);
    screen.click(NavigatorButton::Post);
    EXPECT_EQ(screen.stored("Produto"), QStringList({"abc"}));
}
