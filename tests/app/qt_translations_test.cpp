// Qt's own dialogs follow the user's language, while the texts the system fixes, the message
// boxes' buttons among them, stay exactly as they are.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>
#include <functional>

#include "confirm_delete.h"
#include "error_box.h"
#include "qt_translations.h"
#include "support/modal.h"

using testing_support::whenModal;

namespace {

// Qt's translation for a locale, installed while the object lives.
class QtTranslationsFor {
public:
    explicit QtTranslationsFor(const char* locale) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        translator_ = installQtTranslations(*QCoreApplication::instance());
    }
    ~QtTranslationsFor() {
        if (translator_) QCoreApplication::removeTranslator(translator_);
        delete translator_;
        QLocale::setDefault(QLocale::c());
    }
    bool installed() const { return translator_ != nullptr; }

private:
    QTranslator* translator_ = nullptr;
};

TEST(QtTranslations, TranslateQtsOwnDialogsForTheUsersLanguage) {
    QtTranslationsFor portuguese("pt_BR");
    ASSERT_TRUE(portuguese.installed()) << "qtbase_pt_BR.qm missing (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Nome do arquivo:");
    // The standard buttons would change: that is why the boxes below carry their own.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}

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
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.box;
    }
}

}  // namespace
