/*
 * Closes a preview window through the keyboard, and closes it directly if the key did not, so no
 * window outlives the test.
 */
#include "close_by_escape.h"

#include <gtest/gtest.h>

#include <QTest>

#include "preview_window.h"

namespace report_testing {

void closeByEscape(report::PreviewWindow& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    if (!window.isClosed()) {
        ADD_FAILURE() << "Escape left the preview open";
        window.close();
    }
}

}  // namespace report_testing
