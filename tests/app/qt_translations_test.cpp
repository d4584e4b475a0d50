// Qt's own dialogs and the report preview's controls follow the user's language, while the
// texts the system fixes, the message boxes' buttons, the report's labels and the error messages
// among them, stay exactly as they are.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <gtest/gtest.h>
#include <functional>

#include "confirm_delete.h"
#include "error_box.h"
#include "preview_window.h"
#include "print_progress.h"
#include "qt_translations.h"
#include "relatorio.h"
#include "report/close_by_escape.h"
#include "report/invoice_database.h"
#include "report_preview.h"
#include "support/modal.h"

using testing_support::whenModal;

namespace {

// Qt's translation and the preview's for a locale, installed while the object lives; those the
// start-up installed for the user's own locale are set aside meanwhile.
class QtTranslationsFor {
public:
    // The translators set aside are the QTranslator objects that are direct children of the
    // application object, taken before anything is removed; the default locale is changed before
    // the two install calls, so both are made under the locale asked for.
    explicit QtTranslationsFor(const char* locale)
        : setAside_(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        // With these out of the way, QCoreApplication::translate answers only from the
        // translations installed here, so the checks cannot pass on the start-up's strings.
        for (QTranslator* translator : setAside_) QCoreApplication::removeTranslator(translator);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Only this translator decides installed(); the preview's may be null while the Qt one is
        // present, and the destructor skips a null one.
        translator_ = installQtTranslations(*QCoreApplication::instance());
        previewTranslator_ = installPreviewTranslations(*QCoreApplication::instance());
    }
    // Undoes the constructor in reverse: both translators are removed and deleted (the null check
    // keeps a null one from being passed to removeTranslator), then the set-aside ones are
    // installed again.
    ~QtTranslationsFor() {
        for (QTranslator* translator : {translator_, previewTranslator_}) {
            if (translator) QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        for (QTranslator* translator : setAside_) QCoreApplication::installTranslator(translator);
        // The default becomes the C locale whatever it was before the object was built.
        QLocale::setDefault(QLocale::c());
    }
    // True when Qt's own translation was found; the first test asserts it so a missing .qm file
    // reads as a setup failure rather than as a wrong translation.
    bool installed() const { return translator_ != nullptr; }

private:
    QList<QTranslator*> setAside_;
    QTranslator* translator_ = nullptr;
    QTranslator* previewTranslator_ = nullptr;
};

// Looks up three of Qt's own source strings in their contexts under pt_BR, showing that Qt's
// catalogue is the one answering.
TEST(QtTranslations, TranslateQtsOwnDialogsForTheUsersLanguage) {
    QtTranslationsFor portuguese("pt_BR");
    ASSERT_TRUE(portuguese.installed()) << "qtbase_pt_BR.qm missing (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Nome do arquivo:");
    // The standard buttons would change: that is why the boxes below carry their own.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}

// Each box is shown modally: whenModal's callback runs once the box is up, records every button's
// text and clicks the escape button so the box closes and c.show() returns. Under pt_BR the
// expected texts are still the English "OK" and "Cancel".
TEST(QtTranslations, LeaveTheMessageBoxesButtonsAsTheSystemNamesThem) {
    QtTranslationsFor portuguese("pt_BR");
    ASSERT_TRUE(portuguese.installed());
    const struct {
        const char* box;
        std::function<void()> show;
        QStringList buttons;
    } cases[] = {
        {"error box", [] { showErrorBox("Failure"); }, {"OK"}},
        {"delete question", [] { confirmDelete(nullptr); }, {"OK", "Cancel"}},
    };
    for (const auto& c : cases) {
        QStringList shown;
        whenModal([&](QWidget* modal) {
            auto* box = static_cast<QMessageBox*>(modal);
            for (QAbstractButton* button : box->buttons()) shown << button->text();
            box->escapeButton()->click();
        });
        c.show();
        // Both lists are sorted, so the order in which the box lays out its buttons is not part of
        // the check.
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.box;
    }
}

// What the preview and its printing window show, read from their widgets.
struct PreviewTexts {
    // The tooltip of each action is compared against this same list, so a tooltip that differs
    // from its button text fails.
    QStringList toolbar;  // the buttons in order; their tooltips read the same
    QString status;       // over a one-page invoice
    QString saveCaption;
    QStringList saveFilters;
    QString loadCaption;
    QStringList loadFilters;
    QString printingCaption, printingPage, cancel;
};

// Serves both the "C" and the "en_US" runs; note "100 %" with a space here against "100%" in the
// Portuguese list.
const PreviewTexts english{
    {"Zoom to fit", "100 %", "Page width", "First page", "Previous page", "Next page", "Last page",
     "Printer setup", "Print", "Save", "Load", "Close"},
    "Page 1 of 1",
    "Save report",
    {"Report files (*.nfr)", "Text files (*.txt)", "PDF files (*.pdf)"},
    "Load report",
    {"Report files (*.nfr)"},
    "Printing",
    "Printing page 1",
    "Cancel",
};

const PreviewTexts portuguese{
    {"Ajustar à página", "100%", "Largura da página", "Primeira página", "Página anterior",
     "Próxima página", "Última página", "Configurar impressora", "Imprimir", "Salvar", "Carregar",
     "Fechar"},
    "Página 1 de 1",
    "Salvar relatório",
    {"Arquivos de relatório (*.nfr)", "Arquivos de texto (*.txt)", "Arquivos PDF (*.pdf)"},
    "Carregar relatório",
    {"Arquivos de relatório (*.nfr)"},
    "Imprimindo",
    "Imprimindo a página 1",
    "Cancelar",
};

// Clicks the button of `role` in the dialog's button box.
void pressDialogButton(QWidget* dialog, QDialogButtonBox::ButtonRole role) {
    // Every button box in the dialog is searched; the first button with the role is clicked and
    // the search ends there.
    for (auto buttons : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == role) return button->click();
    // Reached only when no button box in the dialog holds a button of that role.
    ADD_FAILURE() << "no such button in " << dialog->metaObject()->className();
}

// Invoice 7 previewed from the print screen, under a locale: the preview's texts, its Save
// dialog answered with the text filter and a name without suffix, its Load dialog cancelled,
// one print watched through its progress window and one that fails for want of its folder.
class PreviewLanguage : public ::testing::TestWithParam<std::pair<const char*, const PreviewTexts*>> {
protected:
    // The click on BitBtn1 runs the whole preview session synchronously: previewReady hands over
    // the window, whileOpen drives it, and closeByEscape closes it before mouseClick returns,
    // which is why previews is already 1 right after the click.
    void previewInvoice(const std::function<void(report::PreviewWindow&)>& whileOpen) {
        int previews = 0;
        QObject::connect(form.Preview1, &report::ReportPreview::previewReady,
                         [&](report::PreviewWindow* window) {
                             ++previews;
                             whileOpen(*window);
                             report_testing::closeByEscape(*window);
                         });
        form.Edit1->setText("7");
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(previews, 1);
    }

    // Members are built in declaration order, so the database exists before the form is
    // constructed and the temporary folder is built last.
    report_testing::InvoiceDatabase database;
    TForm6 form;
    QTemporaryDir folder;
};

TEST_P(PreviewLanguage, ThePreviewSpeaksTheUsersLanguageAndTheFixedTextsStay) {
    // expected points at english or portuguese, chosen by the instantiation below.
    const auto [locale, expected] = GetParam();
    QtTranslationsFor language(locale);
    PreviewTexts shown;
    QStringList tooltips, pageTexts;
    testing_support::SeenBox errorBox;
    // PDF output makes each print write a file named by setOutputFileName instead of using a
    // device.
    QPrinter& printer = form.Preview1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);

    previewInvoice([&](report::PreviewWindow& window) {
        // Separators are skipped so the lists hold only the twelve buttons.
        for (QAction* action : window.findChild<QToolBar*>("PreviewToolBar")->actions()) {
            if (action->isSeparator()) continue;
            shown.toolbar << action->text();
            tooltips << action->toolTip();
        }
        shown.status = window.findChild<QLabel*>("PageStatus")->text();
        // The first page's texts are kept for the label check after the preview closes.
        pageTexts = window.document().pages.at(0).texts();

        // The handler is registered before trigger() because the Save dialog runs modally inside
        // that call.
        whenModal([&](QWidget* modal) {
            auto dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown.saveCaption = dialog->windowTitle();
            shown.saveFilters = dialog->nameFilters();
            // value(1) is the second filter, the text filter in both expected lists; value() gives
            // an empty string if fewer than two filters are offered.
            dialog->selectNameFilter(shown.saveFilters.value(1));
            // The name has no suffix; the check after the session expects invoice.txt, so the
            // selected filter must supply it.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(folder.filePath("invoice"));
            pressDialogButton(dialog, QDialogButtonBox::AcceptRole);
        });
        window.action("Save")->trigger();

        whenModal([&](QWidget* modal) {
            auto dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown.loadCaption = dialog->windowTitle();
            shown.loadFilters = dialog->nameFilters();
            // Rejecting the Load dialog loads nothing.
            pressDialogButton(dialog, QDialogButtonBox::RejectRole);
        });
        window.action("Load")->trigger();

        printer.setOutputFileName(folder.filePath("printed.pdf"));
        // A zero-delay timer fires only once an event loop runs, which is inside the progress
        // window's modal loop during trigger(); findChild<QLabel*>() takes the first label in the
        // window.
        QTimer::singleShot(0, [&] {
            auto progress = qobject_cast<report::PrintProgress*>(QApplication::activeModalWidget());
            ASSERT_NE(progress, nullptr);
            shown.printingCaption = progress->windowTitle();
            shown.printingPage = progress->findChild<QLabel*>()->text();
            shown.cancel = progress->cancelButton()->text();
        });
        window.action("Print")->trigger();

        // The folder "absent" is never created inside the temporary directory, so this print fails
        // and answerMessageBox records the error box into errorBox.
        printer.setOutputFileName(folder.filePath("absent/printed.pdf"));
        testing_support::answerMessageBox(errorBox);
        window.action("Print")->trigger();
    });

    EXPECT_EQ(shown.toolbar, expected->toolbar);
    EXPECT_EQ(tooltips, expected->toolbar);
    EXPECT_EQ(shown.status, expected->status);
    EXPECT_EQ(shown.saveCaption, expected->saveCaption);
    EXPECT_EQ(shown.saveFilters, expected->saveFilters);
    // The test checks only that the file exists, not what it holds.
    EXPECT_TRUE(QFile::exists(folder.filePath("invoice.txt"))) << "the text filter adds .txt";
    EXPECT_EQ(shown.loadCaption, expected->loadCaption);
    EXPECT_EQ(shown.loadFilters, expected->loadFilters);
    EXPECT_EQ(shown.printingCaption, expected->printingCaption);
    EXPECT_EQ(shown.printingPage, expected->printingPage);
    EXPECT_EQ(shown.cancel, expected->cancel);
    EXPECT_TRUE(QFile::exists(folder.filePath("printed.pdf")));

    // The report's labels, the print screen and the error box read the same in every language.
    for (const char* label : {"Nota Fiscal", "Unidade", "Quantidade", "Descricao", "Vlr Unitário", "Total"})
        EXPECT_TRUE(pageTexts.contains(QString::fromUtf8(label))) << label;
    // The print screen's title and button keep their fixed texts under every locale.
    EXPECT_EQ(form.windowTitle(), "Form6");
    EXPECT_EQ(form.BitBtn1->text(), "Visualizar Impressão de Nota Fiscal");
    // The error message and its single button stay in English even under pt_BR.
    EXPECT_EQ(errorBox.text, "The printer cannot be used.");
    EXPECT_EQ(errorBox.buttons, QStringList{"OK"});
}

// The locale string becomes the instance name, giving tests such as
// Locales/PreviewLanguage.ThePreviewSpeaksTheUsersLanguageAndTheFixedTextsStay/pt_BR.
INSTANTIATE_TEST_SUITE_P(Locales, PreviewLanguage,
                         ::testing::Values(std::make_pair("C", &english),
                                           std::make_pair("en_US", &english),
                                           std::make_pair("pt_BR", &portuguese)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
