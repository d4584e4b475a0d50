// The data grid on real tables: an address grid under its customer (new rows, typing, leaving,
// deleting, failed writes, the required column) and the read-only product list with whole-row
// selection. Keys and clicks are real; boxes are answered by pressing their buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QWindow>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "data_source.h"
#include "db_grid.h"
#include "query.h"
#include "schema.h"
#include "support/modal.h"
#include "support/temp_database.h"
#include "table.h"

using testing_support::answerMessageBox;
using testing_support::SeenBox;
using testing_support::TempDatabase;

namespace {

constexpr int columnIdCliente = 1;
constexpr int columnLogradouro = 3;

// A window holding the grid and one other control to take the focus away.
struct GridWindow {
    // Sizes and places the window so the line edit sits below the grid and can take the focus
    // away. It then waits until the window is active, so that key clicks and focus changes reach
    // it. A failed wait is only reported and does not stop the test.
    explicit GridWindow(DataSource& source) : window(std::make_unique<QWidget>()) {
        window->resize(400, 200);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 170, 100, 21);
        grid = new DBGrid(window.get());
        grid->setObjectName("DBGrid1");
        grid->setGeometry(0, 0, 361, 125);
        grid->setDataSource(&source);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QApplication::processEvents();
    }

    // Keys go where the focus is: the grid, or its cell editor once open.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Falls back to the grid when no widget has the focus.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key, modifiers);
        QApplication::processEvents();
    }
    void type(const QString& text) {
        // The focus is read again for each character because the first key can open the cell
        // editor and move the focus into it. Only Latin-1 characters are typed, because of
        // toLatin1.
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : grid, c.toLatin1());
        }
        QApplication::processEvents();
    }
    void leaveGrid() {
        // Clicking the other control moves the focus out of the grid, which is what the leaving
        // tests rely on.
        QTest::mouseClick(other, Qt::LeftButton);
        QApplication::processEvents();
    }
    bool editorHasFocus() const { return grid->cellEditor()->hasFocus(); }

    std::unique_ptr<QWidget> window;
    QLineEdit* other = nullptr;
    DBGrid* grid = nullptr;
};

class DetailGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The en_US locale fixes the number formats and the text of conversion errors the tests
        // compare. Customer 7 gets two addresses. The address table is tied to the customer source
        // through Id_Cliente, so the grid lists only customer 7's addresses and new rows take 7 as
        // their customer.
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        db.exec("INSERT INTO pessoa (Id_Cliente, Nome) VALUES (7, 'Ana')");
        db.exec("INSERT INTO endereco (Id_Cliente, Logradouro) VALUES (7, 'Rua A1'), (7, 'Rua A2')");
        pessoas.setDatabaseName("C:\\nota_fiscal");
        pessoas.setDefinition(schema::pessoa());
        masterSource.setDataSet(&pessoas);
        enderecos.setDatabaseName("C:\\nota_fiscal");
        enderecos.setDefinition(schema::endereco());
        enderecos.setMasterSource(&masterSource);
        enderecos.setMasterFields("Id_Cliente");
        detailSource.setDataSet(&enderecos);
        pessoas.open();
        enderecos.open();
        ui = std::make_unique<GridWindow>(detailSource);
        ui->grid->setBorderStyle(DBGrid::BorderStyle::None);
    }
    // Destroys the window before the tables and data sources it points at.
    void TearDown() override { ui.reset(); }

    QStringList storedStreets() const {
        // Reads the database itself, one "customer:street" per stored row in insertion order, with
        // a null street shown empty. A row the grid holds pending never appears here.
        return db.rows("SELECT Id_Cliente || ':' || ifnull(Logradouro, '') FROM endereco ORDER BY rowid");
    }
    // Display text of the current record's field, including a value written but not yet posted.
    QString text(const char* field) const { return enderecos.fieldByName(field).displayText(); }

    TempDatabase db;
    Table pessoas{"Table1"};
    Table enderecos{"Table2"};
    DataSource masterSource;
    DataSource detailSource;
    std::unique_ptr<GridWindow> ui;
};

// What SetUp stores, and what every discarding test must still find afterwards.
const QStringList twoStreets{"7:Rua A1", "7:Rua A2"};

// A new row starts with the customer's number, counts as unchanged, and goes without a trace
// when the user leaves it untouched.
TEST_F(DetailGridTest, UntouchedNewRowIsDiscarded) {
    struct Case {
        const char* name;
        std::function<void(GridWindow&)> add;
        std::function<void(GridWindow&)> leave;
    };
    // Ctrl+End goes to the last row, then Ctrl+Right goes to its last column.
    const auto toLastCell = [](GridWindow& w) {
        w.press(Qt::Key_End, Qt::ControlModifier);
        w.press(Qt::Key_Right, Qt::ControlModifier);
    };
    const std::vector<Case> cases{
        {"Insert key, focus leaves", [](GridWindow& w) { w.press(Qt::Key_Insert); },
         [](GridWindow& w) { w.leaveGrid(); }},
        {"Down from the last row, Up",
         [](GridWindow& w) {
             w.press(Qt::Key_End, Qt::ControlModifier);
             w.press(Qt::Key_Down);
         },
         [](GridWindow& w) { w.press(Qt::Key_Up); }},
        {"Tab from the last cell, focus leaves",
         [&](GridWindow& w) {
             toLastCell(w);
             w.press(Qt::Key_Tab);
             // Tab from the last cell wraps to column 0 of a new row.
             EXPECT_EQ(w.grid->currentColumn(), 0);
         },
         [](GridWindow& w) { w.leaveGrid(); }},
        {"Tab from the last cell, Up",
         [&](GridWindow& w) {
             toLastCell(w);
             w.press(Qt::Key_Tab);
         },
         [](GridWindow& w) { w.press(Qt::Key_Up); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A previous case may have left the focus on the other control.
        ui->grid->setFocus();
        c.add(*ui);
        // The new row has its customer number from the customer record, yet it does not count as
        // modified.
        ASSERT_EQ(enderecos.state(), DataSet::State::Insert);
        EXPECT_EQ(text("Id_Cliente"), "7");
        EXPECT_EQ(ui->grid->cellText(ui->grid->currentRowSlot(), columnIdCliente), "7");
        EXPECT_FALSE(enderecos.modified());
        c.leave(*ui);
        EXPECT_EQ(enderecos.state(), DataSet::State::Browse);
        EXPECT_EQ(storedStreets(), twoStreets);
    }
}

TEST_F(DetailGridTest, DownOnUntouchedNewRowAtTheEndStaysThere) {
    ui->press(Qt::Key_End, Qt::ControlModifier);
    ui->press(Qt::Key_Down);
    ui->press(Qt::Key_Down);
    EXPECT_EQ(enderecos.state(), DataSet::State::Insert);
    EXPECT_EQ(ui->grid->currentRowSlot(), 2);
}

TEST_F(DetailGridTest, TypedNewRowIsPostedWhenTheUserMovesOn) {
    ui->press(Qt::Key_End, Qt::ControlModifier);
    ui->press(Qt::Key_Down);
    ui->grid->setCurrentColumn(columnLogradouro);
    ui->type("Rua Nova");
    EXPECT_TRUE(ui->grid->isEditorOpen());
    EXPECT_TRUE(ui->editorHasFocus());
    EXPECT_EQ(ui->grid->cellEditor()->text(), "Rua Nova");

    // Up posts the new row and moves to the row above it, Rua A2. The new street is appended last
    // in rowid order.
    ui->press(Qt::Key_Up);
    EXPECT_EQ(enderecos.state(), DataSet::State::Browse);
    EXPECT_EQ(text("Logradouro"), "Rua A2");
    EXPECT_EQ(storedStreets(), (QStringList{"7:Rua A1", "7:Rua A2", "7:Rua Nova"}));
}

TEST_F(DetailGridTest, LeavingTheGridWritesTheCellButKeepsTheRowPending) {
    ui->grid->setCurrentColumn(columnLogradouro);
    ui->type("Rua Z");
    // Leaving the grid closes the editor and writes "Rua Z" into the field, but the record stays
    // in Edit and nothing is stored.
    ui->leaveGrid();
    EXPECT_FALSE(ui->grid->isEditorOpen());
    EXPECT_EQ(enderecos.state(), DataSet::State::Edit);
    EXPECT_EQ(text("Logradouro"), "Rua Z");
    EXPECT_EQ(storedStreets(), twoStreets);
}

TEST_F(DetailGridTest, CtrlDeleteDeletesOnlyWhenAnsweredOk) {
    struct Case {
        QString button;  // empty: the box is closed
        QStringList stored;
    };
    // The cases share one fixture and delete the first row, Rua A1. Cancel and closing come first,
    // so the OK case still finds both rows and leaves only Rua A2.
    for (const Case& c : {Case{"Cancel", twoStreets}, Case{"", twoStreets},
                          Case{"OK", QStringList{"7:Rua A2"}}}) {
        SCOPED_TRACE(c.button.toStdString());
        SeenBox seen;
        answerMessageBox(seen, c.button);
        ui->press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.title, "Confirm");
        EXPECT_EQ(seen.text, "Delete record?");
        EXPECT_EQ(storedStreets(), c.stored);
    }
}

TEST_F(DetailGridTest, CtrlDeleteOnNewRowDiscardsIt) {
    ui->press(Qt::Key_Insert);
    SeenBox seen;
    answerMessageBox(seen, "OK");
    // The question is asked for a new row too. OK then cancels the insert and stored rows are
    // untouched.
    ui->press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(enderecos.state(), DataSet::State::Browse);
    EXPECT_EQ(storedStreets(), twoStreets);
}

TEST_F(DetailGridTest, EscRestoresTheCellThenCancelsTheRow) {
    ui->grid->setCurrentColumn(columnLogradouro);
    ui->type("X");
    EXPECT_EQ(enderecos.state(), DataSet::State::Edit);
    // Tab writes X into Logradouro and moves on. Y is then typed in the next cell, Complemento.
    ui->press(Qt::Key_Tab);  // writes "X"
    ui->type("Y");
    // The first Esc only drops the open cell's text Y. The record keeps the X already written and
    // stays in Edit.
    ui->press(Qt::Key_Escape);
    EXPECT_FALSE(ui->grid->isEditorOpen());
    EXPECT_EQ(enderecos.state(), DataSet::State::Edit);
    EXPECT_EQ(text("Complemento"), "");
    EXPECT_EQ(text("Logradouro"), "X");

    // The second Esc cancels the whole record back to its stored street.
    ui->press(Qt::Key_Escape);
    EXPECT_EQ(enderecos.state(), DataSet::State::Browse);
    EXPECT_EQ(text("Logradouro"), "Rua A1");
    EXPECT_EQ(storedStreets(), twoStreets);
}

TEST_F(DetailGridTest, NumberColumnRefusesLettersFromTheKeyboard) {
    ui->grid->setCurrentColumn(columnIdCliente);
    // The editor shows the cell's current text "7". A typed digit replaces it whole, giving "9"
    // rather than "79".
    ui->type("a");
    EXPECT_EQ(enderecos.state(), DataSet::State::Browse);  // a refused key starts no edit
    EXPECT_EQ(ui->grid->cellEditor()->text(), "7");
    ui->type("9");
    EXPECT_EQ(enderecos.state(), DataSet::State::Edit);
    EXPECT_EQ(ui->grid->cellEditor()->text(), "9");
}

// Text the field cannot take stays in the cell, the cell keeps the focus, the row stays pending.
TEST_F(DetailGridTest, FailedCellWriteKeepsTheText) {
    struct Case {
        const char* name;
        std::function<void(GridWindow&)> write;
    };
    const std::vector<Case> cases{
        {"moving to the next row", [](GridWindow& w) { w.press(Qt::Key_Down); }},
        {"moving to the next cell", [](GridWindow& w) { w.press(Qt::Key_Tab); }},
        {"Enter", [](GridWindow& w) { w.press(Qt::Key_Return); }},
        {"leaving the grid", [](GridWindow& w) { w.leaveGrid(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->grid->setFocus();
        ui->grid->setCurrentColumn(columnIdCliente);
        // "1e" passes the keyboard filter of the number column, but it fails when written to the
        // field.
        ui->type("1e");
        SeenBox seen;
        answerMessageBox(seen);
        c.write(*ui);
        // Lets the events left by the box run before the checks.
        QApplication::processEvents();
        EXPECT_EQ(seen.text.toStdString(),
                  "'1e' is not a valid floating point value for field 'Id_Cliente'");
        EXPECT_EQ(ui->grid->currentColumn(), columnIdCliente);
        EXPECT_TRUE(ui->grid->isEditorOpen());
        EXPECT_TRUE(ui->editorHasFocus());
        EXPECT_EQ(ui->grid->cellEditor()->text(), "1e");
        EXPECT_EQ(enderecos.state(), DataSet::State::Edit);
        EXPECT_EQ(text("Logradouro"), "Rua A1");
        EXPECT_EQ(storedStreets(), twoStreets);
        // The first Esc closes the editor and the second cancels the record. This puts the next
        // case back in Browse on the first row.
        ui->press(Qt::Key_Escape);
        ui->press(Qt::Key_Escape);
    }
}

TEST_F(DetailGridTest, EmptyRequiredColumnTakesFocusAndEditor) {
    ui->press(Qt::Key_Insert);
    ui->grid->setCurrentColumn(columnIdCliente);
    // Backspace empties the number the new row got from its customer.
    ui->press(Qt::Key_Backspace);  // clears the customer's number
    // Two Tabs go from column 1 to column 3.
    ui->press(Qt::Key_Tab);
    ui->press(Qt::Key_Tab);
    ui->type("Rua Sem Dono");
    EXPECT_EQ(ui->grid->currentColumn(), columnLogradouro);

    SeenBox seen;
    answerMessageBox(seen);
    // Down tries to post the row. The required check fails, and the grid goes back to Id_Cliente
    // with its editor open and focused. The row stays in Insert with the street typed so far.
    ui->press(Qt::Key_Down);
    EXPECT_EQ(seen.text.toStdString(), "Field 'Id_Cliente' must have a value.");
    EXPECT_EQ(ui->grid->currentColumn(), columnIdCliente);
    EXPECT_TRUE(ui->grid->isEditorOpen());
    EXPECT_TRUE(ui->editorHasFocus());
    EXPECT_EQ(enderecos.state(), DataSet::State::Insert);
    EXPECT_EQ(text("Logradouro"), "Rua Sem Dono");
    EXPECT_EQ(storedStreets(), twoStreets);
}

TEST_F(DetailGridTest, ColumnsFollowTheFieldsAndTheirWidths) {
    const QFontMetrics cell = ui->grid->fontMetrics();
    const QFontMetrics title(ui->grid->titleFont());
    const int digit = cell.horizontalAdvance('0');
    ASSERT_EQ(ui->grid->columnCount(), 11);
    struct Case {
        int column;
        const char* title;
        int displayWidth;
    };
    for (const Case& c : {Case{0, "Id_Endereco", 10}, Case{2, "Tipo_Logradouro", 6},
                          Case{3, "Logradouro", 50}, Case{7, "UF", 2}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ui->grid->columnTitle(c.column), c.title);
        // Width is the wider of display width times the width of '0' plus 4, or title width plus
        // 4. For Logradouro, 50 digits beat the title. For Tipo_Logradouro, 6 digits lose to its
        // long title.
        EXPECT_EQ(ui->grid->columnWidth(c.column),
                  std::max(c.displayWidth * digit + 4, title.horizontalAdvance(c.title) + 4));
    }
    // The title is the wider one here.
    EXPECT_EQ(ui->grid->columnWidth(2), title.horizontalAdvance("Tipo_Logradouro") + 4);
    EXPECT_GT(ui->grid->columnWidth(2), 6 * digit + 4);
}

// The grid scrolls sideways by whole columns: whatever brings a column in, the left column
// starts right beside the indicator with its title, and the current column shows whole.
TEST_F(DetailGridTest, ScrollsSidewaysByWholeColumns) {
    DBGrid& grid = *ui->grid;
    // Left edge of the first title before any scroll: the first x after the indicator.
    const int besideIndicator = grid.titleRect(0).left();
    QScrollBar* across = grid.horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);  // the address columns are far wider than the grid
    const auto columnsStartBesideTheIndicator = [&](const std::string& after) {
        SCOPED_TRACE(after);
        int leftColumns = 0;
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QRect title = grid.titleRect(column);
            // A title whose left edge is left of besideIndicator would be a cut column. Exactly
            // one title must start at that point.
            if (title.right() < besideIndicator) continue;  // scrolled out on the left
            EXPECT_GE(title.left(), besideIndicator) << "column " << column << " is cut";
            if (title.left() == besideIndicator) ++leftColumns;
        }
        EXPECT_EQ(leftColumns, 1);
    };
    // Each single step of the scroll bar must land on a column boundary.
    for (int step = 1; step <= across->maximum(); ++step) {
        across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        columnsStartBesideTheIndicator("scroll bar step " + std::to_string(step));
    }
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    columnsStartBesideTheIndicator("scroll bar to the start");
    const int viewportWidth = grid.viewport()->width();
    for (int column = 1; column < grid.columnCount(); ++column) {
        ui->press(Qt::Key_Right);
        columnsStartBesideTheIndicator("Right to column " + std::to_string(column));
        const QRect cell = grid.cellRect(0, column);
        // Only a column narrower than the space beside the indicator can be required to end inside
        // the viewport.
        if (cell.width() < viewportWidth - besideIndicator) {
            EXPECT_LE(cell.right(), viewportWidth) << "column " << column;
        }
    }
    // Home returns to column 0, which must sit beside the indicator again.
    ui->press(Qt::Key_Home);
    columnsStartBesideTheIndicator("Home");
    EXPECT_EQ(grid.titleRect(0).left(), besideIndicator);
}

// The grid reads only the lines on screen; the current record keeps its line as the user moves
// and the scroll bar tells top, middle or bottom.
TEST_F(DetailGridTest, CurrentLineFollowsTheMovesThroughALongTable) {
    db.exec("DELETE FROM endereco");
    QStringList values;
    // Zero-padded streets Rua 01 to Rua 40 match what street() builds.
    for (int i = 1; i <= 40; ++i) values << QString("(7, 'Rua %1')").arg(i, 2, 10, QChar('0'));
    db.exec("INSERT INTO endereco (Id_Cliente, Logradouro) VALUES " + values.join(", "));
    enderecos.refresh();
    enderecos.first();
    QApplication::processEvents();
    DBGrid& grid = *ui->grid;
    const int lines = grid.visibleRowCount();
    ASSERT_GE(lines, 3);
    const auto street = [](int n) { return QString("Rua %1").arg(n, 2, 10, QChar('0')); };

    struct Step {
        const char* name;
        std::function<void()> act;
        int current;   // street number of the current record
        int slot;      // its line on screen
        int scroll;    // 0 top, 2 middle, 4 bottom
    };
    const std::vector<Step> steps{
        {"start", [] {}, 1, 0, 0},
        {"Down to the last line", [&] { for (int i = 1; i < lines; ++i) ui->press(Qt::Key_Down); },
         lines, lines - 1, 2},
        {"Down past it scrolls", [&] { ui->press(Qt::Key_Down); }, lines + 1, lines - 1, 2},
        {"Ctrl+Up to the first line", [&] { ui->press(Qt::Key_Up, Qt::ControlModifier); }, 2, 0, 2},
        {"Ctrl+End", [&] { ui->press(Qt::Key_End, Qt::ControlModifier); }, 40, lines - 1, 4},
        {"Page Up", [&] { ui->press(Qt::Key_PageUp); }, 40 - lines, 0, 2},
        {"moved by someone else", [&] { enderecos.next(); }, 41 - lines, 1, 2},
        {"Ctrl+Home", [&] { ui->press(Qt::Key_Home, Qt::ControlModifier); }, 1, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(text("Logradouro"), street(step.current));
        EXPECT_EQ(grid.currentRowSlot(), step.slot);
        EXPECT_EQ(grid.cellText(0, columnLogradouro), street(step.current - step.slot));
        EXPECT_EQ(grid.cellText(lines - 1, columnLogradouro),
                  street(step.current - step.slot + lines - 1));
        EXPECT_EQ(grid.verticalScrollBar()->value(), step.scroll);
    }
}

// ---- The product list ----------------------------------------------------------------------

class ProductListTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        // With "order by produto" the rows run Apagador, Borracha, Caneta.
        db.exec("INSERT INTO produto (Produto, Valor) VALUES ('Caneta', 2.5), ('Apagador', 4), "
                "('Borracha', 1)");
        products.setDatabaseName("nota_fiscal");
        products.addSql("select * from produto");
        products.addSql("order by produto");
        source.setDataSet(&products);
        products.open();
        ui = std::make_unique<GridWindow>(source);
        ui->grid->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                             dgTabs | dgRowSelect | dgConfirmDelete | dgCancelOnExit);
    }
    void TearDown() override { ui.reset(); }

    QString product() const { return products.fieldByName("Produto").displayText(); }

    TempDatabase db;
    Query products{"Query1"};
    DataSource source;
    std::unique_ptr<GridWindow> ui;
};

TEST_F(ProductListTest, KeysThatAddOrDeleteRowsChangeNothing) {
    // Of these keys, only Ctrl+End has an effect, moving to Caneta, the last row. Down adds no
    // row, Ctrl+Delete asks nothing, and typing or F2 opens no editor.
    ui->press(Qt::Key_Insert);
    ui->press(Qt::Key_End, Qt::ControlModifier);
    ui->press(Qt::Key_Down);
    ui->press(Qt::Key_Delete, Qt::ControlModifier);
    ui->type("x");
    ui->press(Qt::Key_F2);
    EXPECT_EQ(products.state(), DataSet::State::Browse);
    EXPECT_EQ(product(), "Caneta");
    EXPECT_FALSE(ui->grid->isEditorOpen());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(db.rows("SELECT count(*) FROM produto"), QStringList{"3"});
}

TEST_F(ProductListTest, DoubleClickActsOnTheClickedRow) {
    QStringList currentAtDoubleClick;
    // Records which product is current when the signal fires, to check the click moved the record
    // first.
    QObject::connect(ui->grid, &DBGrid::doubleClicked,
                     [&] { currentAtDoubleClick << product(); });
    QWidget* viewport = ui->grid->viewport();
    QWindow* window = ui->window->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier,
                       viewport->mapTo(ui->window.get(), ui->grid->cellRect(2, 1).center()));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier,
                       viewport->mapTo(ui->window.get(), ui->grid->titleRect(1).center()));
    EXPECT_EQ(currentAtDoubleClick, (QStringList{"Caneta", "Caneta"}));
    EXPECT_EQ(ui->grid->currentColumn(), 1);
}

}  // namespace
