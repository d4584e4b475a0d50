// The grid's vertical scroll bar over a million products, on each storage: once the order is
// measured the thumb stands at the current record's place, and a drag of the thumb lands on the
// record at the place it is dropped. The thumb is dragged with the mouse and the rows moved by
// real keys. The products are named "Produto 0000000" onwards in scrambled row order, so a
// product's name tells its place in the name order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_source.h"
#include "db_grid.h"
#include "query.h"
#include "schema.h"
#include "support/temp_database.h"
#include "table.h"

using testing_support::StorageKind;
using testing_support::TempDatabase;

namespace {

constexpr long kProducts = 1000000;
constexpr double kTolerance = 0.01;  // of the whole order

// One statement that fills the products on either storage, their names scrambled against
// row order (7919 is prime to a million, so every place is taken once).
QString fillProducts(StorageKind kind) {
    const QString n = QString::number(kProducts);
    if (kind == StorageKind::Server)
        return "INSERT INTO produto (produto, descricao, valor, status) SELECT 'Produto ' || "
               "lpad((i * 7919 % " + n + ")::text, 7, '0'), 'Descricao', 1.5, 1 FROM "
               "generate_series(0::bigint, " + n + " - 1) AS s(i)";
    // A cache that holds the name index while its entries come in scattered.
    return "PRAGMA cache_size = -65536; "
           "INSERT INTO produto (Produto, Descricao, Valor, Status) WITH RECURSIVE s(i) AS "
           "(SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " + n + " - 1) "
           "SELECT printf('Produto %07d', i * 7919 % " + n + "), 'Descricao', 1.5, 1 FROM s";
}

struct GridWindow {
    explicit GridWindow(DataSource& source, GridOptions options) {
        window.resize(489, 361);
        grid = new DBGrid(&window);
        grid->setGeometry(8, 8, 473, 345);
        grid->setOptions(options);
        grid->setDataSource(&source);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QApplication::processEvents();
    }

    QScrollBar& bar() const { return *grid->verticalScrollBar(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(grid, key, modifiers);
        QApplication::processEvents();
    }

    // The thumb taken by the mouse at its middle and dropped with its top at `fraction` of the
    // groove (0 top, 1 bottom).
    void dragThumb(double fraction) {
        QScrollBar& scroll = bar();
        QStyleOptionSlider option;
        option.initFrom(&scroll);
        option.subControls = QStyle::SC_None;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = scroll.orientation();
        option.minimum = scroll.minimum();
        option.maximum = scroll.maximum();
        option.sliderPosition = scroll.sliderPosition();
        option.sliderValue = scroll.value();
        option.singleStep = scroll.singleStep();
        option.pageStep = scroll.pageStep();
        const QRect thumb = scroll.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                           QStyle::SC_ScrollBarSlider, &scroll);
        const QRect groove = scroll.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                            QStyle::SC_ScrollBarGroove, &scroll);
        const QPoint grip = thumb.center();
        const int travel = groove.height() - thumb.height();
        const QPoint drop(grip.x(), groove.top() + static_cast<int>(std::lround(fraction * travel)) +
                                        (grip.y() - thumb.top()));
        mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        mouse(QEvent::MouseMove, drop, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, drop, Qt::NoButton);
        QApplication::processEvents();
    }

    // Lets the order be measured between paints, as it is after the first one.
    bool measured(const DataSet& dataSet) {
        return QTest::qWaitFor([&] { return dataSet.measuredCount().has_value(); }, 60000);
    }

    QWidget window;
    DBGrid* grid = nullptr;

private:
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, bar().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&bar(), &event);
    }
};

// The place of the current product in the name order, from its name.
double placeOf(const DataSet& products) {
    const QString name = products.fieldByName("Produto").displayText();
    return name.mid(QStringLiteral("Produto ").size()).toDouble() / (kProducts - 1);
}

double thumbPlace(const QScrollBar& bar) {
    return static_cast<double>(bar.value()) / bar.maximum();
}

class ScrollBarOverAMillion : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
        database = std::make_unique<TempDatabase>(TempDatabase::Content::Tables, GetParam());
        database->exec(fillProducts(GetParam()));
        if (GetParam() == StorageKind::Server) database->exec("ANALYZE produto");
    }
    void TearDown() override { database.reset(); }

    std::unique_ptr<TempDatabase> database;
};

INSTANTIATE_FOR_BOTH_STORAGES(ScrollBarOverAMillion);

}  // namespace

// The add-item product list: a drag lands on the record at the drop's place, the thumb follows
// the keys, and typing in the list still changes nothing.
TEST_P(ScrollBarOverAMillion, ProductListDragsLandAtTheirPlace) {
    Query products("Query1");
    products.setDatabaseName("nota_fiscal");
    products.setSql({"select * from produto", "order by produto"});
    DataSource source;
    source.setDataSet(&products);
    products.open();
    GridWindow ui(source, dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                              dgTabs | dgRowSelect | dgConfirmDelete | dgCancelOnExit);
    ASSERT_TRUE(ui.measured(products));
    EXPECT_EQ(*products.measuredCount(), kProducts);

    for (const double drop : {0.5, 0.01, 0.25, 0.333, 0.75, 0.99, 0.0, 1.0}) {
        SCOPED_TRACE("dropped at " + std::to_string(drop));
        ui.dragThumb(drop);
        EXPECT_NEAR(thumbPlace(ui.bar()), drop, kTolerance);
        EXPECT_NEAR(placeOf(products), drop, kTolerance);
        EXPECT_EQ(ui.grid->cellText(ui.grid->currentRowSlot(), 1),
                  products.fieldByName("Produto").displayText());
    }

    ui.dragThumb(0.4);
    const QString before = products.fieldByName("Produto").displayText();
    QTest::keyClicks(ui.grid, "Caneta 12");
    ui.press(Qt::Key_Insert);
    ui.press(Qt::Key_Delete, Qt::ControlModifier);
    ui.press(Qt::Key_F2);
    EXPECT_EQ(products.fieldByName("Produto").displayText(), before);
    EXPECT_EQ(products.state(), DataSet::State::Browse);
    EXPECT_EQ(database->rows("SELECT count(*) FROM produto"), QStringList{"1000000"});
}

// The thumb after moves by the keys, in a table read by its row order and in the product list.
TEST_P(ScrollBarOverAMillion, ThumbFollowsTheKeys) {
    Table table("Table1");
    table.setDatabaseName("nota_fiscal");
    table.setDefinition(schema::produto());
    DataSource source;
    source.setDataSet(&table);
    table.open();
    GridWindow ui(source, defaultGridOptions);
    ASSERT_TRUE(ui.measured(table));
    const int lines = ui.grid->visibleRowCount();
    // In row order the n-th product has Id_Produto n, so its place is its id less one.
    const auto place = [&] {
        return (table.fieldByName("Id_Produto").displayText().toDouble() - 1) / (kProducts - 1);
    };

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps{
        {"a drag to a third", [&] { ui.dragThumb(1.0 / 3); }},
        {"Page Down", [&] { ui.press(Qt::Key_PageDown); }},
        {"twenty Downs", [&] { for (int i = 0; i < 20; ++i) ui.press(Qt::Key_Down); }},
        {"Ctrl+End", [&] { ui.press(Qt::Key_End, Qt::ControlModifier); }},
        {"Page Up from the end", [&] { ui.press(Qt::Key_PageUp); }},
        {"a drag to nine tenths", [&] { ui.dragThumb(0.9); }},
        {"Up", [&] { ui.press(Qt::Key_Up); }},
        {"Ctrl+Home", [&] { ui.press(Qt::Key_Home, Qt::ControlModifier); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_NEAR(thumbPlace(ui.bar()), place(), kTolerance);
    }
    EXPECT_EQ(ui.bar().value(), 0);
    ui.press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ui.bar().value(), ui.bar().maximum());
    EXPECT_GE(lines, 3);
}
