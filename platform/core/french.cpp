/*
 * Sets the default locale to French and puts two translators in front of Qt's texts: the qtbase
 * catalogue, then a small built-in table. Qt asks the translator installed last first, so the
 * table answers before the catalogue and passes on whatever it does not know.
 */
#include "french.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace platform {

namespace {

// Texts of Qt that its French catalogue leaves in English: the kinds of entry in the file
// dialog's listing.
class MissingQtFrench : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No catalogue is loaded into this translator, so the base class would report it as empty
    // although the table holds texts.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        struct Text {
            const char* context;
            const char* english;
            const char* french;
        };
        static constexpr Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Dossier"},
            {"QAbstractFileIconProvider", "Drive", "Lecteur"},
            {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
        };
        if (!context || !sourceText) return {};
        for (const Text& text : texts) {
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.french);
        }
        // A null string means "no translation here": Qt then asks the next translator, here the
        // catalogue.
        return {};
    }
};

}  // namespace

void UseFrench(QObject* owner) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* qtFrench = new QTranslator(owner);
    if (qtFrench->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(qtFrench);
    }
    QApplication::installTranslator(new MissingQtFrench(owner));
}

}  // namespace platform
