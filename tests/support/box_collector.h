#pragma once
// Answers every message box that appears while it lives by pressing its OK button, and keeps
// what each box showed, so a test can count the boxes an action raised and read them.

#include <QStringList>
#include <QTimer>
#include <vector>

#include "support/modal.h"

namespace testing_support {

class BoxCollector {
public:
    BoxCollector();

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    QStringList texts() const;

private:
    void answerOpenBox();

    QTimer timer_;
    std::vector<ShownBox> boxes_;
};

}  // namespace testing_support
