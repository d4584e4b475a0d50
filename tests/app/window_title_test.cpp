// Window titles as a window manager reads them: the _NET_WM_NAME property of each window on a
// virtual X display, read with xprop. Under the offscreen platform the test starts Xvfb and runs
// itself again on that display; the second run shows the windows and reads their titles.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "confirm_delete.h"
#include "error_box.h"
#include "startup.h"
#include "support/modal.h"
#include "support/temp_database.h"

#include "add_item.h"
#include "notafiscal.h"
#include "pessoa.h"
#include "principal.h"
#include "produto.h"
#include "relatorio.h"

using testing_support::TempDatabase;
using testing_support::whenModal;

namespace {

// Must equal the suite and test name of the TEST below exactly, because the second run is started
// with this as its gtest filter.
const char kTestName[] = "WindowTitles.ReachTheWindowManagerExactlyAsSet";

// The title the window manager reads from a shown window.
QString titleOnDisplay(QWidget* window) {
    // xprop prints a line such as _NET_WM_NAME(UTF8_STRING) = "Form1"; the regular expression
    // takes the text between the quotes.
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
    // A ten-second timeout returns a marker text, so the comparison fails with a readable value
    // instead of hanging.
    if (!xprop.waitForFinished(10000)) return "(xprop did not answer)";
    const QString answer = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const QRegularExpressionMatch quoted =
        QRegularExpression(R"re(^_NET_WM_NAME\(UTF8_STRING\) = "(.*)"$)re").match(answer);
    // Unmatched output is returned in parentheses so it shows in the failure message.
    return quoted.hasMatch() ? quoted.captured(1) : "(" + answer + ")";
}

// Shows the windows and reads their titles; runs on the X display.
void checkTitlesOnDisplay() {
    // The screens are created hidden; each is shown and waited on until exposed so it has a mapped
    // X window for xprop to read, then hidden again.
    TempDatabase database;
    Screens screens;
    const QList<QWidget*> forms = {Form1, Form2, Form3, Form4, Form5, Form6};
    for (QWidget* form : forms) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The expected title is the form's objectName, e.g. "Form1".
        EXPECT_EQ(titleOnDisplay(form).toStdString(), form->objectName().toStdString());
        form->hide();
    }

    const struct {
        const char* box;
        std::function<void()> show;
        QString title;
    } boxes[] = {
        {"error box", [] { showErrorBox("Failure"); }, QCoreApplication::applicationName()},
        {"delete question", [] { confirmDelete(nullptr); }, "Confirm"},
    };
    // The first button of each box is clicked once its title is read, which closes the box so
    // c.show() returns.
    for (const auto& c : boxes) {
        QString seen;
        whenModal([&](QWidget* box) {
            seen = titleOnDisplay(box);
            static_cast<QMessageBox*>(box)->buttons().front()->click();
        });
        c.show();
        EXPECT_EQ(seen.toStdString(), c.title.toStdString()) << c.box;
    }
}

}  // namespace

TEST(WindowTitles, ReachTheWindowManagerExactlyAsSet) {
    // On xcb this is the second run (or a run on a real X display), so the titles are checked
    // directly.
    if (QGuiApplication::platformName() == "xcb") {
        checkTitlesOnDisplay();
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty() || QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "Xvfb and xprop (Debian packages xvfb and x11-utils) are not installed";

    QProcess display;
    // -displayfd 1 makes Xvfb pick a free display and write its number to standard output, read
    // below as one line; -nolisten tcp keeps it to local connections.
    display.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(display.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.canReadLine(); }, 20000))
        << "Xvfb gave no display number";
    const QString number = QString::fromLatin1(display.readLine()).trimmed();

    // The child run gets DISPLAY and the xcb platform, and merged channels so its gtest output and
    // errors arrive as one text.
    QProcess self;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + number);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    self.setProcessEnvironment(environment);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + kTestName});
    const bool finished = self.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(self.readAll());
    // The display is stopped before the assertions so a failing assertion does not leave Xvfb
    // running.
    display.terminate();
    display.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(self.exitCode(), 0) << output.toStdString();
    // The summary line is checked as well as the exit code, so a child whose filter matched no
    // test, and so exited 0, still fails.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
