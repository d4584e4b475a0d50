#include "report_preview.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "preview_window.h"
#include "report.h"
#include "report_error.h"
#include "report_texts.h"

namespace report {

namespace {

// Hands each page to the window as it is laid out; between rows the event loop runs once, so
// the window shows its pages and its gauge, and closing it ends the run.
class PreviewSink : public PageSink {
public:
    explicit PreviewSink(PreviewWindow& window) : window_(window) {}
    void pageFinished(Page&& page) override { window_.addPage(std::move(page)); }
    bool letsEventsRun() const override { return true; }
    bool rowDone() override {
        QCoreApplication::processEvents();
        return !window_.isClosed();
    }

private:
    PreviewWindow& window_;
};

}  // namespace

ReportPreview::ReportPreview(Report& report, QObject* parent) : QObject(parent), report_(report) {}

void ReportPreview::preview(QWidget* parentWindow) {
    if (window_ || report_.running()) throw ReportError(texts::alreadyRunning);
    auto window = std::make_unique<PreviewWindow>(report_, printing_,
                                                  parentWindow ? parentWindow->window() : nullptr);
    window_ = window.get();
    struct Forget {
        PreviewWindow*& window;
        ~Forget() { window = nullptr; }
    } forget{window_};

    window->setWindowTitle(report_.layout().title);
    // The screen's whole work area first, so the window is full size even where no window
    // manager honours the maximized state.
    if (QScreen* screen = parentWindow ? parentWindow->screen() : QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    window->beginProduction(report_.layout().paperWidth, report_.layout().paperHeight,
                            report_.documentName());
    PreviewSink sink(*window);
    report_.run(sink);
    window->endProduction();
    if (window->isClosed()) return;
    QEventLoop loop;
    connect(window.get(), &PreviewWindow::closed, &loop, &QEventLoop::quit);
    emit previewReady(window.get());
    if (!window->isClosed()) loop.exec();
}

}  // namespace report
