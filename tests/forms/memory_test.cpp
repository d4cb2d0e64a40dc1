// Each window opened, used and closed again and again, as over a long game: once the first
// openings have filled what Qt fills once (fonts, style, caches of the system's files), later
// openings must leave the heap where it was. A window that leaves a little behind at each
// opening shows here at once, where the random soak would need hours to tell it from the
// coming and going of pictures.

#include "forms_fixture_dialogs.h"
#include "heap.h"

#include "forms/image.h"
#include "platform/help/helpviewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include <string>
#include <vector>

namespace {

class WindowsAgainAndAgain : public DialogWindows {
protected:
    // The picture chooser's file dialog: a few folders browsed, each drawn, then "Annuler".
    void BrowseFileDialog() {
        WhenFileDialogOpen([this](QFileDialog* dialog) {
            for (const QString& where :
                 {folder.path() + QStringLiteral("/bitmap"), QStringLiteral("/"), folder.path()}) {
                dialog->setDirectory(where);
                dialog->grab();
            }
            dialog->reject();
        });
        Form6->Edit1DblClick();
    }

    // The help: a few topics, the index with a word typed into its filter, a link followed from
    // the keyboard, then Escape.
    static void ReadHelp() {
        Form1->Aide1->trigger();
        QWidget* help = platform::HelpViewer::Window();
        auto* contents = help->findChild<QListWidget*>(QStringLiteral("sommaire"));
        for (int row = 0; row < 4; ++row) contents->setCurrentRow(row);
        help->findChild<QTabWidget*>(QStringLiteral("onglets"))->setCurrentIndex(1);
        Type(help->findChild<QLineEdit*>(QStringLiteral("filtre")), QStringLiteral("image"));
        QTest::keyClick(help->findChild<QLineEdit*>(QStringLiteral("filtre")), Qt::Key_Return);
        auto* text = help->findChild<QTextBrowser*>(QStringLiteral("texte"));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        QTest::keyClick(text, Qt::Key_Return);
        help->grab();
        QTest::keyClick(help, Qt::Key_Escape);
    }

    void Settings() {
        WhileOpen(Form1->Paramtresdujeu1, Form3, [] {
            Form3->grab();
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        });
    }

    void About() {
        WhileOpen(Form1->Quitter1, Form7, [] {
            Form7->grab();
            QTest::mouseClick(Form7->Button1, Qt::LeftButton);
        });
    }

    static void Chooser() {
        Form1->Image2->trigger();
        Form6->grab();
        QTest::mouseClick(Form6->Button1, Qt::LeftButton);
    }

    // An answer that is no number: the error box, taken down by the fixture.
    void ErrorBox() {
        Type(Form1->edit3, QStringLiteral("abc"));
        QTest::keyClick(Form1->edit3, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([this] { return !errors.empty(); }));
        errors.clear();
    }

    // The events a window's use left waiting are handled, as the event loop would before the
    // next click, and what a closed window hands back with deferred deletes is handed back.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(WindowsAgainAndAgain, LeaveTheHeapWhereItWas) {
    struct Window {
        std::string name;
        std::function<void()> use;
    };
    const std::vector<Window> windows = {
        {"the file dialog", [this] { BrowseFileDialog(); }}, {"the help viewer", [] { ReadHelp(); }},
        {"the settings dialog", [this] { Settings(); }},     {"the about box", [this] { About(); }},
        {"the picture chooser", [] { Chooser(); }},          {"the error box", [this] { ErrorBox(); }},
    };
    // The first openings fill what stays filled: fonts' glyphs, the style's drawings, malloc's
    // own caches of freed blocks. What a window left behind at every opening would then show
    // many times over the margin.
    constexpr int warmUp = 24;
    constexpr int openings = 60;
    constexpr std::size_t margin = 96 * 1024;
    for (const Window& window : windows) {
        const auto use = [&window](int times) {
            for (int i = 0; i < times; ++i) {
                window.use();
                Settle();
            }
            return HeapInUse();
        };
        const std::size_t warm = use(warmUp);
        const std::size_t after = use(openings);
        EXPECT_LE(after, warm + margin) << window.name << " left " << (after - warm) / openings
                                        << " bytes on the heap at each opening";
    }
}

}  // namespace
