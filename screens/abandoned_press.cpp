/*
 * Installs an application-wide filter that swallows mouse presses, releases and double clicks, and
 * removes it with a zero-delay timer. Button events delivered before the event loop next runs that
 * timer are therefore dropped.
 */
#include "abandoned_press.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

class MouseButtonDrop : public QObject {
public:
    MouseButtonDrop() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
               type == QEvent::MouseButtonDblClick;
    }
};

}  // namespace

void abandonMousePress() {
    auto* drop = new MouseButtonDrop;
    QTimer::singleShot(0, drop, [drop] { delete drop; });
}
