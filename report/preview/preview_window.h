#pragma once
// The report's preview: a top-level window that opens maximized and shows the produced pages
// one at a time, with zoom, page turning, printer setup, print, save, load and close on its
// toolbar, "Page N of M" and a gauge in its status line. Failures of its commands go to the
// error box and the window stays open.

#include <QMainWindow>
#include <functional>

#include "display_list.h"
#include "stored_document.h"

class QAction;
class QLabel;
class QProgressBar;

namespace report {

class PageView;
class Report;
class ReportPrinter;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    // `report` is printed again by `printing` from the Print command.
    PreviewWindow(Report& report, ReportPrinter& printing, QWidget* parent = nullptr);

    // Production: the commands that need the whole report wait until it ends. The pages are
    // called `documentName` when they are saved or printed.
    void beginProduction(Length paperWidth, Length paperHeight, const QString& documentName);
    void addPage(Page&& page);
    void endProduction();
    bool producing() const { return producing_; }
    bool isClosed() const { return closed_; }

    // The pages wait in a temporary file (StoredDocument); document() reads them all back.
    ReportDocument document() const { return document_.whole(); }
    int pageCount() const { return document_.pageCount(); }
    void showPage(int index);  // 0-based, clamped to the pages there are
    QString statusText() const;

    // The commands behind the toolbar's buttons; these take the path instead of asking for it.
    // Saving writes the pages held: plain text for ".txt", PDF for ".pdf" and a report file
    // otherwise; loading replaces the pages only when the whole file was read.
    void saveTo(const QString& path) const;
    void loadFrom(const QString& path);
    void print();
    void setupPrinter();

    QAction* action(const char* name) const;  // the toolbar's actions by object name

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* addCommand(const char* name, const QString& text, std::function<void()> command);
    void askSave();
    void askLoad();
    void markClosed();
    void updateState();

    Report& report_;
    ReportPrinter& printing_;
    StoredDocument document_;
    bool loadedFromFile_ = false;
    int current_ = 0;
    bool producing_ = false;
    bool closed_ = false;

    PageView* view_;
    QLabel* status_;
    QProgressBar* gauge_;
};

}  // namespace report
