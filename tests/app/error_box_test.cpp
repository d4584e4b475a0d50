// The error box and the guard every event handler runs through.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "support/box_collector.h"
#include "confirm_delete.h"
#include "engine/engine_error.h"
#include "error_box.h"
#include "errors.h"
#include "event_guard.h"
#include "shell_texts.h"
#include "support/modal.h"

using testing_support::BoxCollector;
using testing_support::whenModal;

namespace {

// The last character is compared with '.' (code 46). ':' (58) and '?' (63) get a full stop; a
// blank (32), '!' (33), ')' (41) and ',' (44) do not. An empty message stays empty.
TEST(ErrorBoxText, GetsAFullStopOnlyAfterACharacterAboveTheFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Field 'Id_Cliente' must have a value", "Field 'Id_Cliente' must have a value."},
        {"Invalid value 12", "Invalid value 12."},
        {"Key violation:", "Key violation:."},
        {"Really?", "Really?."},
        {"Record locked by another user.", "Record locked by another user."},
        {"trailing blank ", "trailing blank "},
        {"Stop!", "Stop!"},
        {"engine (error $2109)", "engine (error $2109)"},
        {"a, b,", "a, b,"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFullStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

TEST(ErrorBox, ShowsTheMessageUnderTheApplicationTitleWithStopIconAndOneOkButton) {
    BoxCollector collector;
    showErrorBox("Field 'Id_Cliente' must have a value");

    ASSERT_EQ(collector.boxes().size(), 1u);
    const auto& box = collector.boxes().front();
    EXPECT_EQ(box.title, QCoreApplication::applicationName());
    // The shown text is the message after withFullStop.
    EXPECT_EQ(box.text, "Field 'Id_Cliente' must have a value.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

// A style that asks for pictures on the dialog buttons, as desktop styles do.
class ButtonIconStyle : public QProxyStyle {
public:
    // Answers 1 for the buttons-have-icons hint and passes every other hint to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// QApplication takes ownership of the style object. The previous style is restored by name, and
// because only EXPECT checks come before that line, it is always reached.
TEST(MessageBoxes, ShowPlainTextButtonsEvenWhereTheStyleWantsPictures) {
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new ButtonIconStyle);
    const struct {
        const char* box;
        std::function<void()> show;
    } cases[] = {
        {"error box", [] { showErrorBox("Failure"); }},
        {"delete question", [] { confirmDelete(nullptr); }},
    };
    for (const auto& c : cases) {
        QStringList pictured;
        int buttons = 0;
        // Both cases show a QMessageBox. The handler counts its buttons, collects those that carry
        // an icon, and clicks the first button to close the box.
        whenModal([&](QWidget* modal) {
            const QList<QAbstractButton*> shown = static_cast<QMessageBox*>(modal)->buttons();
            buttons = shown.size();
            for (QAbstractButton* button : shown)
                if (!button->icon().isNull()) pictured << button->text();
            shown.front()->click();
        });
        c.show();
        EXPECT_GT(buttons, 0) << c.box;
        EXPECT_EQ(pictured, QStringList()) << c.box;
    }
    QApplication::setStyle(previousStyle);
}

// The screen must be active before the box, so that the second wait shows the activation coming
// back.
TEST(ErrorBox, GivesTheActivationBackToTheWindowThatHadIt) {
    QWidget screen;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    BoxCollector collector;
    showErrorBox("Anything");

    ASSERT_EQ(collector.boxes().size(), 1u);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
}

// The silent abort and a handler that succeeds show no box. A thrown value that is not a
// std::exception shows the unknown-failure text with its full stop. A message that already ends in
// a full stop gets no second one.
TEST(EventGuard, ReportsWhatLeavesAHandlerAndDropsTheSilentAbort) {
    const struct {
        const char* what;
        std::function<void()> handler;
        QStringList boxes;
    } cases[] = {
        {"data error", [] { throw DataError("Field 'Nome' must have a value"); },
         {"Field 'Nome' must have a value."}},
        {"engine error",
         [] { throw engine::EngineError(engine::code::kTableMissing, {"No table nota_fiscal"}); },
         {"No table nota_fiscal."}},
        {"UTF-8 message", [] { throw std::runtime_error("Preço inválido"); },
         {"Preço inválido."}},
        {"message ending in a full stop", [] { throw std::runtime_error("Done."); }, {"Done."}},
        {"silent abort", [] { throw Abort(); }, {}},
        {"not a std::exception", [] { throw 42; }, {withFullStop(shelltexts::unknownFailure)}},
        {"no failure", [] {}, {}},
    };
    for (const auto& c : cases) {
        BoxCollector collector;
        guarded(c.handler);
        // Lets any box queued by the guard appear before the texts are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(collector.texts(), c.boxes) << c.what;
    }
}

// The grab is released even though the handler threw.
TEST(EventGuard, ReleasesTheMouseGrab) {
    QWidget screen;
    screen.resize(100, 100);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    screen.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &screen);

    BoxCollector collector;
    guarded([] { throw std::runtime_error("Failure"); });

    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(collector.boxes().size(), 1u);
}

}  // namespace
