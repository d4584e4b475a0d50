// The screens when the disk fails beneath them: the product register shows the engine's
// message in the error box and keeps the new record with its values; the add-item dialog and
// the print screen, whose failures are silent, stay silent and write nothing. Once the fault
// is gone, the same action succeeds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "db_edit.h"
#include "db_navigator.h"
#include "fault_vfs.h"
#include "invoice_database.h"
#include "invoicing_fixture.h"
#include "preview_window.h"
#include "produto.h"
#include "query.h"
#include "table.h"
#include <QAbstractButton>
#include <QPushButton>
#include "record_frame.h"
#include "relatorio.h"
#include "report.h"
#include "report_preview.h"
#include "support/box_collector.h"

using reliability::FaultVfs;
using reliability::Operation;
using reliability::Persistence;
using testing_support::BoxCollector;

namespace {

// Installed before any test opens a database, so every connection goes through it.
FaultVfs& vfs = FaultVfs::install();

// Processes events after the click so the post, and any message box it raises, have run before the
// caller checks.
void clickPost(const RecordFrame* frame) {
    QTest::mouseClick(frame->navigator()->button(NavigatorButton::Post), Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace

TEST(ScreensUnderFaults, ProductRegisterShowsTheEnginesMessageAndKeepsTheNewRecord) {
    // The fault layer is shared by every test in this file, so each one disarms first and starts
    // with no fault armed.
    vfs.disarm();
    testing_support::TempDatabase database;
    TForm3 form;
    form.FormCreate();
    form.show();
    QApplication::setActiveWindow(&form);
    (void)QTest::qWaitForWindowActive(&form);
    // Insert, then typing into the Produto edit, leaves Table1 holding an unposted record that
    // each round below tries to post.
    QTest::mouseClick(form.frame()->navigator()->button(NavigatorButton::Insert), Qt::LeftButton);
    DBEdit* name = form.frame()->edit("Produto");
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, "Caneta");

    // FromThenOn keeps every call of that kind failing, so any retry inside the post fails too;
    // each round must leave exactly one box, the table still in Insert with "Caneta" kept, and
    // nothing stored, which is what lets the next round post the same record again.
    for (const Operation failing : {Operation::Write, Operation::Sync, Operation::Lock}) {
        vfs.failAt(failing, 1, Persistence::FromThenOn);
        BoxCollector boxes;
        clickPost(form.frame());
        vfs.disarm();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts().front().contains("disk I/O error")) << boxes.texts().front().toStdString();
        EXPECT_EQ(form.Table1->state(), DataSet::State::Insert);
        EXPECT_EQ(form.Table1->fieldByName("Produto").displayText(), "Caneta");
        EXPECT_TRUE(database.rows("select Produto from produto").isEmpty());
    }
    // With no fault armed, the very record kept through the three failures posts with no box and
    // is stored once.
    BoxCollector boxes;
    clickPost(form.frame());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(database.rows("select Produto from produto"), QStringList{"Caneta"});
}

class AddItemUnderFaults : public invoicing_testing::InvoicingTest {};

// Under a write fault adding an item must raise no box and store nothing; the same quantity, added
// again without the fault, stores exactly one item.
TEST_F(AddItemUnderFaults, IsSilentAndWritesNothingUntilTheFaultIsGone) {
    vfs.disarm();
    QStringList shown;
    EXPECT_TRUE(handOver([&] {
        setQuantityTyped("3");
        BoxCollector boxes;
        vfs.failAt(Operation::Write, 1, Persistence::FromThenOn);
        clickAdd();
        vfs.disarm();
        shown = boxes.texts();
    }));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    EXPECT_TRUE(items().isEmpty());

    EXPECT_TRUE(handOver([&] {
        setQuantityTyped("3");
        clickAdd();
    }));
    EXPECT_EQ(items().size(), 1);
}

// With every lock failing, a print request must raise no box and produce no preview; once
// disarmed, the same request produces one preview.
TEST(PrintScreenUnderFaults, IsSilentThenPrintsOnceTheFaultIsGone) {
    vfs.disarm();
    report_testing::InvoiceDatabase database;
    TForm6 form;
    int previews = 0;
    // Each preview is counted and its window closed at once, so none is left open.
    QObject::connect(form.Preview1, &report::ReportPreview::previewReady, [&](report::PreviewWindow* window) {
        ++previews;
        window->close();
    });
    // Clears and retypes the field before clicking, so the second request sends the same "1" as
    // the first.
    auto request = [&] {
        form.Edit1->clear();
        QTest::keyClicks(form.Edit1, "1");
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    };
    {
        BoxCollector boxes;
        vfs.failAt(Operation::Lock, 1, Persistence::FromThenOn);
        request();
        vfs.disarm();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(previews, 0);
    }
    request();
    EXPECT_EQ(previews, 1);
}
