#pragma once
// Answering modal boxes in tests by pressing their real buttons: a timer waits for the next
// modal widget, hands it to a callback, and the callback presses what it wants. Every box a
// test answers is answered through pressBoxButton, which records what the box showed.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace testing_support {

// What a message box showed when it was answered.
struct ShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // their texts without accelerator marks
    Qt::WindowModality modality = Qt::NonModal;
};

// Records what `box` shows, then presses its button whose text is `buttonText` ("OK",
// "Cancel"); closes the box when buttonText is empty or no button carries it.
ShownBox pressBoxButton(QMessageBox& box, const QString& buttonText);

// Calls `answer` with the next active modal widget (polls every 10 ms, up to 5 s).
void whenModal(std::function<void(QWidget*)> answer);

// The last message box answered by answerMessageBox, once it has been seen.
struct SeenBox : ShownBox {
    bool seen = false;
};

// Answers the next message box by pressing `buttonText` ("" closes the box); records what it
// showed in `seen`.
void answerMessageBox(SeenBox& seen, const QString& buttonText = "OK");

}  // namespace testing_support
