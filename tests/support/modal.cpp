/*
 * Waits for the next modal widget with a self-deleting timer and answers message boxes by clicking
 * their real buttons. Each whenModal call makes its own timer, and the timer and its try count
 * live only in the lambda. answerMessageBox writes into the caller's SeenBox, which must outlive
 * the wait.
 */
#include "modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <memory>

namespace testing_support {

ShownBox pressBoxButton(QMessageBox& box, const QString& buttonText) {
    ShownBox shown{box.windowTitle(), box.text(), box.icon(), {}, box.windowModality()};
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box.buttons()) {
        shown.buttons << button->text().remove('&');
        if (!buttonText.isEmpty() && shown.buttons.back() == buttonText) chosen = button;
    }
    if (chosen)
        chosen->click();
    else
        box.close();
    return shown;
}

void whenModal(std::function<void(QWidget*)> answer) {
    auto timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal widget yet, polling goes on until the 500th try, about 5 s at 10 ms; after
        // that the timer stops and answer is not called.
        if (!modal && ++*tries < 500) return;
        timer->stop();
        timer->deleteLater();
        if (modal) answer(modal);
    });
    timer->start();
}

void answerMessageBox(SeenBox& seen, const QString& buttonText) {
    whenModal([&seen, buttonText](QWidget* widget) {
        auto box = qobject_cast<QMessageBox*>(widget);
        if (!box) return;
        static_cast<ShownBox&>(seen) = pressBoxButton(*box, buttonText);
        seen.seen = true;
    });
}

}  // namespace testing_support
