/*
 * Polls every 10 ms for a visible modal QMessageBox, presses its OK button through pressBoxButton
 * and appends what it showed, so texts() lists the boxes in the order they were answered.
 */
#include "box_collector.h"

#include <QApplication>

namespace testing_support {

BoxCollector::BoxCollector() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
    timer_.start();
}

QStringList BoxCollector::texts() const {
    QStringList texts;
    for (const ShownBox& box : boxes_) texts << box.text;
    return texts;
}

void BoxCollector::answerOpenBox() {
    auto box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes_.push_back(pressBoxButton(*box, QStringLiteral("OK")));
}

}  // namespace testing_support
