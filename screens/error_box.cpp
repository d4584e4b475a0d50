/*
 * Shows failures to the user. withFullStop ends a message with a period, and showErrorBox shows it
 * in an application-modal critical box, then reactivates the window that was active before.
 * reportException rethrows the stored exception to choose what to show: nothing for Abort, the
 * message text for a std::exception, and a general text for anything else.
 */
#include "error_box.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "errors.h"
#include "shell_texts.h"

QString withFullStop(const QString& message) {
    // The period is added only after a character whose code is above '.'. For example, "Disk full"
    // becomes "Disk full.", while "Done." and "Stop!" are left unchanged.
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message) {
    // The QPointer becomes null if that window is destroyed while the box runs, so it is not
    // reactivated.
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    withFullStop(message), QMessageBox::NoButton, previouslyActive);
    // A button of its own: a standard one would take its text from Qt's translation.
    QPushButton* ok = box.addButton(shelltexts::okButton, QMessageBox::AcceptRole);
    ok->setIcon(QIcon());  // plain text, whatever the style would add
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (previouslyActive) previouslyActive->activateWindow();
}

void reportException(std::exception_ptr failure) {
    // Any mouse grab is released first, so the box can receive the mouse.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    try {
        std::rethrow_exception(failure);
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(shelltexts::unknownFailure);
    }
}
