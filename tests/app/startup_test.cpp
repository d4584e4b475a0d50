// Start-up and end: the screens' creation with their tables, failures reported on the way,
// and the end of the program when the main menu closes.
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "add_item.h"
#include "application.h"
#include "engine_start_cursor.h"
#include "error_box.h"
#include "notafiscal.h"
#include "pessoa.h"
#include "principal.h"
#include "produto.h"
#include "query.h"
#include "relatorio.h"
#include "schema.h"
#include "startup.h"
#include "support/box_collector.h"
#include "support/modal.h"
#include "support/new_user_home.h"
#include "support/temp_database.h"
#include "support/test_server.h"
#include "table.h"

using testing_support::BoxCollector;
using testing_support::TempDatabase;
using testing_support::whenModal;

namespace {

const QString kEngineStartFailure = QStringLiteral(
    "An error occurred while attempting to initialize the database engine (error $2109)");

// Which of the start-up tables are open, in opening order.
std::vector<bool> openTables() {
    return {Form5->Table1->active(), Form5->Table2->active(), Form3->Table1->active(),
            Form2->Table1->active(), Form2->Table2->active()};
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Counts the times a screen is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* screen) { screen->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shown;
        return false;
    }
};

// The engine's own text for a table that cannot be opened.
QString openFailure(const TableDef& definition, const QString& databaseName) {
    Table probe("Table1");
    probe.setDatabaseName(databaseName);
    probe.setDefinition(definition);
    try {
        probe.open();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

TEST(StartUp, CreatesTheScreensHiddenAndOpensTheirTables) {
    TempDatabase database;
    BoxCollector collector;
    Screens screens;

    EXPECT_TRUE(collector.boxes().empty());
    EXPECT_EQ(&screens.mainWindow(), Form1);
    for (QWidget* screen : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                            static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form4),
                            static_cast<QWidget*>(Form5), static_cast<QWidget*>(Form6)})
        EXPECT_TRUE(screen->isHidden()) << screen->objectName().toStdString();
    EXPECT_EQ(openTables(), std::vector<bool>(5, true));
    EXPECT_FALSE(Form4->Query1->active());
    EXPECT_FALSE(Form6->Query1->active());
}

TEST(StartUp, WithoutAUsableEngineReportsEachScreenAndTheMenuStillWorks) {
    TempDatabase database;
    writeFile(database.configPath(), "[Aliases\nnota_fiscal = C:\\nota_fiscal\n");

    BoxCollector collector;
    Screens screens;

    // One box each while the invoice screen, the product register and the customer register
    // are created.
    ASSERT_EQ(collector.texts(), QStringList(3, kEngineStartFailure));
    for (const auto& box : collector.boxes()) {
        EXPECT_EQ(box.title, QCoreApplication::applicationName());
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(openTables(), std::vector<bool>(5, false));

    showMainWindow(screens.mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    const struct {
        const char* button;
        const char* screen;
    } menu[] = {{"Button1", "Form2"}, {"Button2", "Form3"}, {"Button3", "Form5"}};
    for (const auto& entry : menu) {
        QString shown;
        whenModal([&](QWidget* modal) {
            shown = modal->objectName();
            modal->close();
        });
        QTest::mouseClick(Form1->findChild<QPushButton*>(entry.button), Qt::LeftButton);
        EXPECT_EQ(shown, entry.screen);
    }
    EXPECT_EQ(openTables(), std::vector<bool>(5, false));
    EXPECT_EQ(collector.boxes().size(), 3u);

    ShowCounter printScreen(Form6);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(collector.texts(), QStringList(4, kEngineStartFailure));
    EXPECT_EQ(printScreen.shown, 0);
    EXPECT_FALSE(Form6->Query1->active());
}

TEST(StartUp, WithoutTheInvoiceTableReportsItOnceAndTheRegistersOpen) {
    TempDatabase database;
    database.exec("drop table nota_fiscal");

    BoxCollector collector;
    Screens screens;

    const QString engineText = openFailure(schema::notaFiscal(), "nota_fiscal");
    ASSERT_FALSE(engineText.isEmpty());
    EXPECT_EQ(collector.texts(), QStringList{withFullStop(engineText)});
    EXPECT_EQ(openTables(), (std::vector<bool>{false, false, true, true, true}));
}

TEST(StartUp, ReportsFailingTablesInTheOrderTheScreensAreCreated) {
    TempDatabase database;
    for (const char* table : {"nota_fiscal", "produto", "endereco"})
        database.exec(QString("drop table ") + table);

    BoxCollector collector;
    Screens screens;

    const QStringList expected{
        withFullStop(openFailure(schema::notaFiscal(), "nota_fiscal")),
        withFullStop(openFailure(schema::produto(), "nota_fiscal")),
        withFullStop(openFailure(schema::endereco(), "C:\\nota_fiscal")),
    };
    EXPECT_EQ(collector.texts(), expected);
    EXPECT_EQ(openTables(), (std::vector<bool>{false, false, false, true, false}));
}

// The server is reached through a link to its socket folder, so the test can take it away and
// give it back: away, every screen reports the engine's message once and its tables stay
// closed for the run; back, the report query opened from the main menu reaches it.
TEST(StartUp, WithTheServerDownReportsEachScreenAndALaterQueryReachesTheServerOnceItIsBack) {
    SKIP_WITHOUT_TEST_SERVER();
    TempDatabase database(TempDatabase::Content::Demo, testing_support::StorageKind::Server);
    const std::string serverUri = testing_support::TestServerDatabase::serverUri();
    const QString socketFolder =
        QString::fromStdString(serverUri.substr(serverUri.find("host=") + 5));
    const QString link = database.root() + "/server";
    QFile configFile(database.configPath());
    ASSERT_TRUE(configFile.open(QIODevice::ReadOnly));
    const QByteArray config = configFile.readAll().replace(socketFolder.toUtf8(), link.toUtf8());
    configFile.close();
    writeFile(database.configPath(), config);
    ASSERT_TRUE(QFile::link(database.root() + "/nowhere", link));  // the server is down

    BoxCollector collector;
    Screens screens;
    ASSERT_EQ(collector.texts().size(), 3);
    for (const QString& text : collector.texts())
        EXPECT_TRUE(text.startsWith("Cannot reach the database nota_fiscal on its server"))
            << text.toStdString();
    EXPECT_EQ(openTables(), std::vector<bool>(5, false));

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(socketFolder, link));  // the server is back
    showMainWindow(screens.mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    ShowCounter printScreen(Form6);
    whenModal([](QWidget* modal) { modal->close(); });
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(printScreen.shown, 1);
    EXPECT_TRUE(Form6->Query1->active());
    EXPECT_EQ(collector.texts().size(), 3);
    EXPECT_EQ(openTables(), std::vector<bool>(5, false));
}

TEST(StartUp, ShowsTheWaitCursorOnlyWhileTheEngineStarts) {
    TempDatabase database;
    auto cursorShape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    };
    {
        EngineStartCursor starting;
        EXPECT_EQ(cursorShape(), Qt::WaitCursor);
        Table products("Table1");
        products.setDatabaseName("nota_fiscal");
        products.setDefinition(schema::produto());
        products.open();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EngineStartCursor started;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Program, EndsWhenTheMainMenuClosesDiscardingUnpostedChangesWithoutAQuestion) {
    TempDatabase database;
    database.exec("insert into produto (id_produto, produto) values (1, 'Caneta')");
    auto& application = static_cast<Application&>(*qApp);

    BoxCollector collector;
    bool menuShownAndActive = false;
    QTimer::singleShot(0, [&] {
        menuShownAndActive = Form1 && QTest::qWaitForWindowActive(Form1);
        Form3->Table1->edit();
        Form3->Table1->fieldByName("Produto").setText("Lapis");
        Form1->close();
    });
    QTimer notClosed;  // fails the test instead of hanging when closing does not end the loop
    notClosed.setSingleShot(true);
    QObject::connect(&notClosed, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    notClosed.start(30000);

    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(menuShownAndActive);
    EXPECT_TRUE(collector.boxes().empty());
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Form6, nullptr);
    EXPECT_EQ(database.rows("select produto from produto"), QStringList{"Caneta"});
}

// Started from the desktop menu before anyone made a database: the program makes an empty one
// where the engine looks without configuration, and every table opens on it without a box.
TEST(Program, FirstStartWithoutAConfigurationOpensEveryTableOnANewEmptyDatabase) {
    testing_support::NewUserHome home;
    auto& application = static_cast<Application&>(*qApp);

    BoxCollector collector;
    std::vector<bool> opened;
    QTimer menuShown;  // boxes shown while the screens are made run event loops of their own
    QObject::connect(&menuShown, &QTimer::timeout, [&] {
        if (!Form1 || !Form1->isVisible()) return;
        menuShown.stop();
        opened = openTables();
        Form1->close();
    });
    menuShown.start(10);
    QTimer notClosed;  // fails the test instead of hanging when closing does not end the loop
    notClosed.setSingleShot(true);
    QObject::connect(&notClosed, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    notClosed.start(30000);

    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(collector.boxes().empty()) << collector.texts().join('\n').toStdString();
    EXPECT_EQ(opened, std::vector<bool>(5, true));
    EXPECT_TRUE(QFile::exists(home.databaseFile()));
}

}  // namespace
