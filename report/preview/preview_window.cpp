/*
 * Hosts the preview. Pages arrive through beginProduction, addPage and endProduction into a
 * StoredDocument that the PageView reads, and current_ tracks which page is shown. Each toolbar
 * command is a named QAction built by addCommand and run through guarded. It is later found again
 * by its object name, so updateState can enable page turning from current_ and pageCount, and hold
 * back printer setup, print, save and load while producing_ is set. Saving picks its writer from
 * the path's suffix, and printing runs the report again unless the pages came from a file. The
 * closed signal fires once, from either a close or a hide by the program.
 */
#include "preview_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "event_guard.h"
#include "page_view.h"
#include "pdf_export.h"
#include "preview_texts.h"
#include "report_file.h"
#include "report_printer.h"
#include "text_export.h"

namespace report {

PreviewWindow::PreviewWindow(Report& report, ReportPrinter& printing, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      report_(report),
      printing_(printing),
      view_(new PageView(this)),
      status_(new QLabel(this)),
      gauge_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setCentralWidget(view_);
    view_->setDocument(&document_);

    auto toolBar = addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto zoomGroup = new QActionGroup(this);
    // Zoom actions are checkable and share one exclusive QActionGroup, so checking one unchecks
    // the others.
    auto zoomCommand = [this, zoomGroup](const char* name, const QString& text, PageView::Zoom zoom) {
        QAction* action = addCommand(name, text, [this, zoom] { view_->setZoom(zoom); });
        action->setCheckable(true);
        zoomGroup->addAction(action);
        return action;
    };
    zoomCommand("ZoomToFit", texts::zoomToFit(), PageView::Zoom::FitPage);
    zoomCommand("Zoom100", texts::zoom100(), PageView::Zoom::Actual);
    zoomCommand("ZoomToWidth", texts::zoomPageWidth(), PageView::Zoom::PageWidth)->setChecked(true);
    // Checking the action does not set the view's zoom, so setZoom is called as well to match the
    // checked Page width action.
    view_->setZoom(PageView::Zoom::PageWidth);
    toolBar->addActions(zoomGroup->actions());
    toolBar->addSeparator();

    toolBar->addAction(addCommand("FirstPage", texts::firstPage(), [this] { showPage(0); }));
    // On the first page this asks for -1, which showPage clamps back to 0.
    toolBar->addAction(addCommand("PriorPage", texts::previousPage(), [this] { showPage(current_ - 1); }));
    toolBar->addAction(addCommand("NextPage", texts::nextPage(), [this] { showPage(current_ + 1); }));
    toolBar->addAction(addCommand("LastPage", texts::lastPage(), [this] { showPage(pageCount() - 1); }));
    toolBar->addSeparator();
    toolBar->addAction(addCommand("PrinterSetup", texts::printerSetup(), [this] { setupPrinter(); }));
    toolBar->addAction(addCommand("Print", texts::print(), [this] { print(); }));
    toolBar->addAction(addCommand("Save", texts::save(), [this] { askSave(); }));
    toolBar->addAction(addCommand("Load", texts::load(), [this] { askLoad(); }));
    toolBar->addSeparator();
    toolBar->addAction(addCommand("Close", texts::close(), [this] { close(); }));

    action("FirstPage")->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    action("PriorPage")->setShortcut(QKeySequence(Qt::Key_PageUp));
    action("NextPage")->setShortcut(QKeySequence(Qt::Key_PageDown));
    action("LastPage")->setShortcuts({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    action("Close")->setShortcut(QKeySequence(Qt::Key_Escape));

    status_->setObjectName(QStringLiteral("PageStatus"));
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setRange(0, 0);  // the number of rows is not known ahead
    gauge_->setMaximumWidth(200);
    gauge_->hide();
    statusBar()->addWidget(status_);
    statusBar()->addPermanentWidget(gauge_);
    updateState();
}

QAction* PreviewWindow::addCommand(const char* name, const QString& text,
                                   std::function<void()> command) {
    auto action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [command = std::move(command)] {
        // A command's own dialog (a file, the printer) has closed before a failure is shown,
        // leaving no window active for the error box to give the activation back to: the
        // window that was active when the command began gets it back.
        QPointer<QWidget> active = QApplication::activeWindow();
        guarded(command);
        if (active && active->isVisible() && QApplication::activeWindow() != active)
            active->activateWindow();
    });
    return action;
}

// Searches all children by object name on each call, using the names given to addCommand; a name
// with no action gives null.
QAction* PreviewWindow::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void PreviewWindow::beginProduction(Length paperWidth, Length paperHeight, const QString& documentName) {
    document_.paperWidth = paperWidth;
    document_.paperHeight = paperHeight;
    document_.name = documentName;
    producing_ = true;
    gauge_->show();
    updateState();
}

// pagesChanged lets the view show the current page once it exists, and updateState refreshes the
// count and the Next and Last buttons as pages grow.
void PreviewWindow::addPage(Page&& page) {
    document_.addPage(page);
    view_->pagesChanged();
    updateState();
}

void PreviewWindow::endProduction() {
    producing_ = false;
    gauge_->hide();
    updateState();
}

void PreviewWindow::showPage(int index) {
    // With no pages current_ stays as it is; otherwise an index past either end is clamped, so 7
    // with 5 pages shows index 4.
    if (pageCount() == 0) return;
    current_ = std::clamp(index, 0, pageCount() - 1);
    view_->setPage(current_);
    updateState();
}

QString PreviewWindow::statusText() const {
    // Reads "Page 0 of 0" when empty, otherwise the 1-based current page: current_ 2 of 5 reads
    // "Page 3 of 5".
    return texts::pageOfPages().arg(pageCount() == 0 ? 0 : current_ + 1).arg(pageCount());
}

void PreviewWindow::saveTo(const QString& path) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so "Report.PDF" writes PDF; any other suffix gives a
    // report file.
    if (suffix == QLatin1String("txt")) {
        TextFile file(path);
        document_.writeTo(file);
        file.commit();
    } else if (suffix == QLatin1String("pdf")) {
        PdfFile file(path, document_.paperWidth, document_.paperHeight, document_.name);
        document_.writeTo(file);
        file.commit();
    } else {
        saveReportPages(document_.paperWidth, document_.paperHeight, document_.name,
                        [this](PageSink& sink) { document_.writeTo(sink); }, path);
    }
}

void PreviewWindow::loadFrom(const QString& path) {
    // Reading into a separate document first means an exception from loadReportFile or assign
    // leaves the shown pages untouched.
    StoredDocument loaded;
    loaded.assign(loadReportFile(path));
    document_ = std::move(loaded);
    loadedFromFile_ = true;
    // setDocument is called again because document_ now holds other pages; it also resets the
    // view's page to 0.
    view_->setDocument(&document_);
    current_ = 0;
    showPage(0);
    updateState();
}

// Loaded pages are printed as they are; otherwise the report is produced again from its rows.
void PreviewWindow::print() {
    if (loadedFromFile_)
        printing_.printPages(document_.whole(), this);
    else
        printing_.print(report_, this);
}

void PreviewWindow::setupPrinter() { printing_.setup(this, pageCount()); }

void PreviewWindow::askSave() {
    QString filter = texts::reportFilter();
    const QString filters = QStringList{texts::reportFilter(), texts::textFilter(), texts::pdfFilter()}
                                .join(QStringLiteral(";;"));
    // filter receives the filter the user picked. It is used below to add a suffix only when the
    // typed name has none, so "march" under the PDF filter becomes "march.pdf".
    QString path = QFileDialog::getSaveFileName(this, texts::saveCaption(), QString(), filters, &filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) {
        if (filter == texts::textFilter()) path += QStringLiteral(".txt");
        else if (filter == texts::pdfFilter()) path += QStringLiteral(".pdf");
        else path += QLatin1Char('.') + kReportFileSuffix;
    }
    saveTo(path);
}

void PreviewWindow::askLoad() {
    const QString path =
        QFileDialog::getOpenFileName(this, texts::loadCaption(), QString(), texts::reportFilter());
    if (!path.isEmpty()) loadFrom(path);
}

void PreviewWindow::updateState() {
    const bool havePages = pageCount() > 0;
    action("FirstPage")->setEnabled(havePages && current_ > 0);
    action("PriorPage")->setEnabled(havePages && current_ > 0);
    // No havePages test is needed here: with zero pages, current_ + 1 < 0 is false.
    action("NextPage")->setEnabled(current_ + 1 < pageCount());
    action("LastPage")->setEnabled(current_ + 1 < pageCount());
    for (const char* name : {"PrinterSetup", "Print", "Save", "Load"})
        action(name)->setEnabled(!producing_);
    status_->setText(statusText());
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // markClosed runs only when the event is still accepted after the base handler.
    if (event->isAccepted()) markClosed();
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) markClosed();  // hidden by the program, not minimized
}

void PreviewWindow::markClosed() {
    // Because of this guard, a close followed by the hide it causes emits closed() only once.
    if (closed_) return;
    closed_ = true;
    emit closed();
}

}  // namespace report
