/*
 * Builds a small application-modal progress window with a page label and a Cancel button. Both the
 * button and the window's close box only set cancelRequested_, which the printing code polls
 * between rows. The window therefore never closes itself, and its owner decides when it goes away.
 */
#include "print_progress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "preview_texts.h"

namespace report {

PrintProgress::PrintProgress(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint),
      label_(new QLabel(texts::printingPage().arg(1), this)),
      cancel_(new QPushButton(texts::cancel(), this)) {
    setObjectName(QStringLiteral("PrintProgress"));
    setWindowTitle(texts::printingCaption());
    setWindowModality(Qt::ApplicationModal);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    label_->setMinimumWidth(160);

    auto layout = new QHBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(cancel_);

    connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
}

// The numbers are 1-based; the label starts at page 1.
void PrintProgress::setPage(int page) { label_->setText(texts::printingPage().arg(page)); }

void PrintProgress::closeEvent(QCloseEvent* event) {
    cancelRequested_ = true;  // closing the window is a cancel too; it hides when the run ends
    event->ignore();
}

}  // namespace report
