// The help viewer on the offscreen platform: contents, links, index, reports of files that
// cannot be shown, where it opens beside the window it helps with, and the game's own help file
// as the build makes it.

#include "platform/help/helpviewer.h"

#include "events.h"
#include "files.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::HelpBeside;
using platform::HelpBook;
using platform::HelpFileStatus;
using platform::HelpViewer;

// Three topics in a fixed order that the tests count on. The text before the first @sujet must be
// skipped, the line starting with @@ is body text, and the keyword "opération" stands in two
// topics with different capitals so that the index has something to merge.
const QByteArray MiniHelp = QByteArrayLiteral(
    "VOSTREL-AIDE 1\n"
    "Notes for the editor, not a topic.\n"
    "@sujet accueil\n"
    "@titre Accueil\n"
    "@index bienvenue; Opération\n"
    "Bonjour. Va voir [les règles du jeu](#regles).\n"
    "@sujet regles\n"
    "@titre Les règles\n"
    "@index Multiplication; opération\n"
    "Il faut *compter*.\n"
    "@@ pas une directive\n"
    "@sujet fin\n"
    "@titre La fin\n"
    "@index quitter\n"
    "Au revoir.\n");

// Finds a part of the current viewer by its object name and type. Gives null when there is no
// viewer or no such part. The pointer belongs to the window and dies with it, so look it up again
// after Quit.
template <typename T>
T* Part(const char* name) {
    QWidget* window = HelpViewer::Window();
    if (window == nullptr) {
        return nullptr;
    }
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Gives the titles in list order. A missing list gives the same empty result as an empty one, so a
// test that expects no titles should check the window separately.
QStringList ContentsTitles() {
    QStringList titles;
    auto* contents = Part<QListWidget>("sommaire");
    for (int i = 0; contents != nullptr && i < contents->count(); ++i) {
        titles.append(contents->item(i)->text());
    }
    return titles;
}

// Collects the top-level entries that the filter has not hidden. The topics listed under an entry
// are its children and are left out.
QStringList VisibleKeywords() {
    QStringList keywords;
    auto* index = Part<QTreeWidget>("index");
    for (int i = 0; index != nullptr && i < index->topLevelItemCount(); ++i) {
        if (!index->topLevelItem(i)->isHidden()) {
            keywords.append(index->topLevelItem(i)->text(0));
        }
    }
    return keywords;
}

// A null text when there is no browser, which compares equal to an empty one.
QString ShownText() {
    auto* browser = Part<QTextBrowser>("texte");
    return browser == nullptr ? QString() : browser->toPlainText();
}

// The first line of the shown text is the topic's title.
QString ShownTitle() {
    return ShownText().section(QLatin1Char('\n'), 0, 0);
}

// Clicks a link of the shown topic where it is drawn, as the user would.
void ClickLink(const QString& linkText) {
    // The assertions of this helper return from the helper alone; the calling test goes on, and
    // its next check on the title shows that the click did not happen.
    auto* browser = Part<QTextBrowser>("texte");
    ASSERT_NE(browser, nullptr);
    // The search starts at the top, ignores case and takes the first match, so the link text
    // should not occur earlier in the topic.
    QTextCursor found = browser->document()->find(linkText);
    ASSERT_FALSE(found.isNull()) << linkText.toStdString();
    QTextCursor inside(browser->document());
    // One character into the match, so that the point lies within the link and not on its edge.
    inside.setPosition(found.selectionStart() + 1);
    // The rectangle is in the coordinates of the viewport, which is also the widget that receives
    // the click.
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

// Clicks the middle of the row as it is laid out, so the row has to be in view: Qt gives no valid
// rectangle for a hidden row or one inside a collapsed entry.
void ClickItem(QAbstractItemView* view, const QModelIndex& index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// Gives each test an empty current folder, so help files are named as the game would name them,
// relative to it. The viewer is reached through static functions and outlives a test's own
// objects, hence the Quit at the end.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override {
        // Destroys the viewer so that the next test starts without a history, a filter or a
        // remembered place.
        HelpViewer::Quit();
        QDir::setCurrent(previous);
    }

    QTemporaryDir folder;
    QString previous;
};

TEST_F(HelpViewerTest, ShowsContentsAndFirstTopicInItsOwnTopLevelWindow) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));

    QWidget* window = HelpViewer::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Aide de VOSTREL"));
    // Qt ends the program when the last window with this attribute closes. Without it, a viewer
    // left open does not keep the program running after the game's window has closed.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));

    auto* tabs = Part<QTabWidget>("onglets");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Sommaire"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Index"));
    EXPECT_EQ(ContentsTitles(),
              (QStringList{QStringLiteral("Accueil"), QStringLiteral("Les règles"), QStringLiteral("La fin")}));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Accueil"));
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Bonjour.")));
    // The lines between the marker and the first @sujet are notes for the editor of the file.
    EXPECT_FALSE(ShownText().contains(QStringLiteral("Notes for the editor")));
}

// A screen reader names each part of the viewer in words, the arrow buttons too.
TEST_F(HelpViewerTest, EachPartHasANameInWords) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    const std::pair<const char*, const char*> parts[] = {{"sujetAvant", "Sujet précédent"},
                                                         {"sujetApres", "Sujet suivant"},
                                                         {"sommaire", "Sommaire"},
                                                         {"index", "Index"},
                                                         {"texte", "Texte de l'aide"}};
    for (const auto& [part, name] : parts) {
        QWidget* widget = Part<QWidget>(part);
        ASSERT_NE(widget, nullptr) << part;
        // Asks the accessibility interface, as a screen reader does, rather than the caption of
        // the widget, which for an arrow button need not be words.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), QString::fromUtf8(name))
            << part;
    }
}

// Two ways of moving are kept apart here: "precedent" goes back through the topics visited, while
// "sujetAvant" and "sujetApres" follow the order of the file.
TEST_F(HelpViewerTest, LinksContentsAndButtonsMoveBetweenTopics) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpViewer::Window()));
    auto* back = Part<QPushButton>("precedent");
    auto* next = Part<QPushButton>("sujetApres");
    auto* contents = Part<QListWidget>("sommaire");
    ASSERT_TRUE(back != nullptr && next != nullptr && contents != nullptr);
    // Nothing has been visited before the first topic, so there is nowhere to go back to.
    EXPECT_FALSE(back->isEnabled());

    // The match leaves the cursor at its end, and the format read from it is that of the character
    // before, the last one of the match, which lies inside the link.
    QTextCursor link = Part<QTextBrowser>("texte")->document()->find(QStringLiteral("les règles"));
    ASSERT_FALSE(link.isNull());
    EXPECT_TRUE(link.charFormat().isAnchor());
    EXPECT_TRUE(link.charFormat().fontUnderline());

    ClickLink(QStringLiteral("les règles du jeu"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Les règles"));
    EXPECT_TRUE(ShownText().contains(QStringLiteral("@ pas une directive")));
    // Following a link must also move the selection in the contents to the topic shown, here the
    // second row.
    EXPECT_EQ(contents->currentRow(), 1);

    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Accueil"));

    ClickItem(contents, contents->model()->index(2, 0));
    EXPECT_EQ(ShownTitle(), QStringLiteral("La fin"));
    // "La fin" is the last topic, so there is no next one.
    EXPECT_FALSE(next->isEnabled());
    // From the third topic this leads to the second one in the file. Going back through the
    // history would have led to "Accueil" instead, so the result tells the two buttons apart.
    QTest::mouseClick(Part<QPushButton>("sujetAvant"), Qt::LeftButton);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Les règles"));
}

TEST_F(HelpViewerTest, IndexFilterFindsKeywordsWhateverTheirAccentsAndCase) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpViewer::Window()));
    Part<QTabWidget>("onglets")->setCurrentIndex(1);
    auto* filter = Part<QLineEdit>("filtre");
    auto* index = Part<QTreeWidget>("index");
    ASSERT_TRUE(filter != nullptr && index != nullptr);

    // The entries are in alphabetical order whatever their capitals, not in file order, where
    // "Opération" comes before "Multiplication". The merged entry keeps the spelling met first.
    EXPECT_EQ(VisibleKeywords(), (QStringList{QStringLiteral("bienvenue"), QStringLiteral("Multiplication"),
                                              QStringLiteral("Opération"), QStringLiteral("quitter")}));

    QTest::keyClicks(filter, QStringLiteral("MULTI"));
    EXPECT_EQ(VisibleKeywords(), QStringList{QStringLiteral("Multiplication")});
    // Return in the filter opens the topic of the entry that is left, without a click in the list.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Les règles"));

    // "Opération" and "opération" are one entry that lists both topics; each can be chosen.
    filter->clear();
    // Typed without its accent and capital, the word must still find "Opération".
    QTest::keyClicks(filter, QStringLiteral("operation"));
    ASSERT_EQ(VisibleKeywords(), QStringList{QStringLiteral("Opération")});
    QTreeWidgetItem* entry = nullptr;
    // The assertion above leaves exactly one visible entry, so the loop ends with that one.
    for (int i = 0; i < index->topLevelItemCount(); ++i) {
        if (!index->topLevelItem(i)->isHidden()) {
            entry = index->topLevelItem(i);
        }
    }
    ASSERT_NE(entry, nullptr);
    // A keyword shared by several topics has one child for each of them, in file order.
    ASSERT_EQ(entry->childCount(), 2);
    EXPECT_EQ(entry->child(0)->text(0), QStringLiteral("Accueil"));
    EXPECT_EQ(entry->child(1)->text(0), QStringLiteral("Les règles"));
    // The topic shown so far is "Les règles", so choosing the first child makes a visible change.
    ClickItem(index, index->indexFromItem(entry->child(0)));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Accueil"));

    filter->clear();
    // The filter matches inside a word too, not just at its start: "plica" is in the middle of
    // "Multiplication".
    QTest::keyClicks(filter, QStringLiteral("plica"));
    EXPECT_EQ(VisibleKeywords(), QStringList{QStringLiteral("Multiplication")});
    filter->clear();
    QTest::keyClicks(filter, QStringLiteral("introuvable"));
    EXPECT_TRUE(VisibleKeywords().isEmpty());
}

// One viewer serves all the rows, since Quit runs after the last, so each message must also
// replace the one before it.
TEST_F(HelpViewerTest, FileThatCannotBeShownIsReportedInsideTheViewer) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("dossier")));
    WriteFile(QStringLiteral("autre.hlp"), QByteArrayLiteral("Ceci n'est pas une aide.\n"));
    struct Case {
        QString name;
        QString message;
    };
    // The message repeats the name as it was given, backslash included, and an empty name leaves a
    // blank before the full stop. A folder is reported like an absent file, while a file that
    // opens but is not help gets the reason found by the parser.
    const Case cases[] = {
        {QStringLiteral("absent.hlp"), QStringLiteral("Impossible d'ouvrir le fichier d'aide absent.hlp.")},
        {QStringLiteral("aide\\absent.hlp"), QStringLiteral("Impossible d'ouvrir le fichier d'aide aide\\absent.hlp.")},
        {QString(), QStringLiteral("Impossible d'ouvrir le fichier d'aide .")},
        {QStringLiteral("dossier"), QStringLiteral("Impossible d'ouvrir le fichier d'aide dossier.")},
        {QStringLiteral("autre.hlp"),
         QStringLiteral("Le fichier d'aide autre.hlp est illisible : la première ligne n'est "
                        "pas « VOSTREL-AIDE 1 ».")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_NO_THROW(HelpViewer::ShowContents(c.name));
        ASSERT_NE(HelpViewer::Window(), nullptr);
        EXPECT_TRUE(HelpViewer::Window()->isVisible());
        // The whole text is compared, so nothing of a former topic or message may remain around
        // it.
        EXPECT_EQ(ShownText(), c.message);
        EXPECT_TRUE(ContentsTitles().isEmpty());
        EXPECT_TRUE(VisibleKeywords().isEmpty());
    }
}

TEST_F(HelpViewerTest, SecondCallReusesTheWindowAndRereadsTheFileAtItsContents) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("aide")));
    WriteFile(QStringLiteral("aide/mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("aide\\mini.hlp"));
    // A QPointer turns null when its widget is destroyed, so the later comparisons with it notice
    // a viewer that was replaced instead of reused.
    const QPointer<QWidget> first = HelpViewer::Window();
    ASSERT_FALSE(first.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.data()));
    // The link, the tab and the filter put the viewer in a state of use that the later calls have
    // to clear.
    ClickLink(QStringLiteral("les règles du jeu"));
    Part<QTabWidget>("onglets")->setCurrentIndex(1);
    QTest::keyClicks(Part<QLineEdit>("filtre"), QStringLiteral("quit"));

    // The file goes missing, then comes back changed: each call shows what is there now.
    ASSERT_TRUE(QFile::remove(QStringLiteral("aide/mini.hlp")));
    HelpViewer::ShowContents(QStringLiteral("aide\\mini.hlp"));
    EXPECT_EQ(HelpViewer::Window(), first.data());
    EXPECT_EQ(ShownText(), QStringLiteral("Impossible d'ouvrir le fichier d'aide aide\\mini.hlp."));

    WriteFile(QStringLiteral("aide/mini.hlp"), QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet un\n@titre Un\nPremier.\n"
                                                                 "@sujet deux\n@titre Deux\nSecond.\n"));
    HelpViewer::ShowContents(QStringLiteral("aide\\mini.hlp"));
    EXPECT_EQ(HelpViewer::Window(), first.data());
    EXPECT_TRUE(first->isVisible());
    // Back on the contents tab, although the index was in front when the file was read again.
    EXPECT_EQ(Part<QTabWidget>("onglets")->currentIndex(), 0);
    EXPECT_TRUE(Part<QTabWidget>("onglets")->isEnabled());
    EXPECT_EQ(ContentsTitles(), (QStringList{QStringLiteral("Un"), QStringLiteral("Deux")}));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Un"));
    // The filter typed for the old file and the history of its topics must not carry over, as they
    // may refer to topics that no longer exist.
    EXPECT_TRUE(Part<QLineEdit>("filtre")->text().isEmpty());
    EXPECT_FALSE(Part<QPushButton>("precedent")->isEnabled());
}

TEST_F(HelpViewerTest, QuitDestroysTheViewerAndANewCallMakesAnother) {
    HelpViewer::Quit();  // nothing to close yet
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    const QPointer<QWidget> window = HelpViewer::Window();
    ASSERT_FALSE(window.isNull());

    HelpViewer::Quit();
    // No events are processed between Quit and this check, so the window has to be destroyed at
    // once and not by a deferred deletion.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(HelpViewer::Window(), nullptr);

    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    ASSERT_NE(HelpViewer::Window(), nullptr);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Accueil"));
}

TEST_F(HelpViewerTest, FrenchPunctuationStaysOnTheLineOfItsWord) {
    WriteFile(QStringLiteral("fr.hlp"), QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet q\n"
                                                          "@titre « Veux-tu recommencer ? »\n"
                                                          "Réponds « OUI » : c'est gagné ! Ou bien ; rien.\n"));
    HelpViewer::ShowContents(QStringLiteral("fr.hlp"));
    // toPlainText turns no-break spaces into ordinary ones, which would hide what is checked here;
    // the raw text keeps them.
    const QString raw = Part<QTextBrowser>("texte")->document()->toRawText();
    // The file holds plain spaces. The viewer makes them unbreakable after an opening guillemet
    // and before a closing one, a question mark, a colon, an exclamation mark or a semicolon, in
    // titles as in the body. The space that follows such a mark stays ordinary, so the line can
    // still break there.
    EXPECT_TRUE(raw.contains(QStringLiteral("«\u00A0Veux-tu recommencer\u00A0?\u00A0»"))) << raw.toStdString();
    EXPECT_TRUE(
        raw.contains(QStringLiteral("Réponds «\u00A0OUI\u00A0»\u00A0: c'est gagné\u00A0! Ou bien\u00A0; rien.")))
        << raw.toStdString();
}

// A window of the game's size for the viewer to open beside, with a problem row and a clock
// that must stay in sight.
class GameStandIn {
public:
    explicit GameStandIn(QPoint place) {
        // The window is shown last, so the two fields are shown with it; a child added to a
        // visible window stays hidden until shown itself.
        window.resize(332, 496);
        window.move(place);
        problem->setGeometry(14, 341, 297, 64);
        clock->setGeometry(237, 0, 79, 21);
        window.show();
    }
    // The result points to the widgets of this object, so the object must still exist when the
    // viewer is placed.
    HelpBeside Beside() const { return {&window, {problem, clock}}; }

    // Declared before the two fields, whose initializers need it as their parent. It owns them and
    // deletes them with itself.
    QWidget window;
    QLineEdit* problem = new QLineEdit(&window);
    QLineEdit* clock = new QLineEdit(&window);
};

// The geometry of a child is relative to its parent, while the frame of the viewer is in screen
// coordinates; this brings the child into the same system.
QRect OnScreen(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Waits until the window manager (here the platform) has put the viewer where it was asked to.
QRect SettledFrame(const QWidget* viewer, const QRect& asked) {
    // The result of the wait is not used: the frame returned is the real one, whether or not it is
    // the one asked for.
    WaitFor([&] { return viewer->frameGeometry() == asked; });
    return viewer->frameGeometry();
}

TEST_F(HelpViewerTest, OpensBesideTheWindowWhereTheScreenHasRoomAndElseNeverOverWhatMustStayInSight) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();  // 800 x 600 here
    enum class Side { Right, Left, Over };
    // With its frame the game's window is 336 pixels wide. Placed at 0 it leaves 464 to its right;
    // placed at 459 it leaves 459 to its left; placed at 230 it leaves 230 and 234, both less than
    // the 320 a viewer needs, so the viewer has to lie over it.
    const struct {
        const char* name;
        QPoint place;
        Side side;
    } rows[] = {
        {"a window at the left of the screen", {0, 20}, Side::Right},
        {"a window at the right of the screen", {area.right() - 340, 30}, Side::Left},
        {"a window in the middle, with less than 320 pixels on either side", {230, 38}, Side::Over},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameStandIn game(row.place);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&game.window));
        HelpViewer::ShowContents(QStringLiteral("mini.hlp"), game.Beside());
        QWidget* viewer = HelpViewer::Window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        const QRect frame = viewer->frameGeometry();
        const QRect gameFrame = game.window.frameGeometry();

        EXPECT_TRUE(area.contains(frame)) << frame << " on " << area;
        EXPECT_GE(viewer->width(), 320);
        // Holds for all three places, including the one where the viewer covers part of the
        // window.
        EXPECT_FALSE(frame.intersects(OnScreen(game.problem))) << frame;
        EXPECT_FALSE(frame.intersects(OnScreen(game.clock))) << frame;
        switch (row.side) {
        case Side::Right:  // as wide as the room, as tall as always, level with the window
            // QRect::right() is the last column inside the rectangle, hence the 1: a frame from 0
            // to 335 has the viewer starting at 336, without gap or overlap.
            EXPECT_EQ(frame.left(), gameFrame.right() + 1);
            EXPECT_EQ(frame.right(), area.right());
            EXPECT_EQ(frame.top(), gameFrame.top());
            EXPECT_EQ(viewer->height(), 560);
            break;
        case Side::Left:
            EXPECT_EQ(frame.right(), gameFrame.left() - 1);
            EXPECT_EQ(frame.left(), area.left());
            EXPECT_EQ(frame.top(), gameFrame.top());
            EXPECT_EQ(viewer->height(), 560);
            break;
        case Side::Over:
            // The overlap is expected here; the checks above have already made sure that the
            // problem row and the clock stay clear of it.
            EXPECT_TRUE(frame.intersects(gameFrame));
            break;
        }
        // Gives the next row a new viewer, placed afresh, and ends this one before the window it
        // was opened beside is destroyed.
        HelpViewer::Quit();
    }
}

// Goes from wide to narrow and back, so that the change of layout is seen in both directions on
// the same window.
TEST_F(HelpViewerTest, ANarrowViewerPutsTheContentsAboveTheTextWhichKeepsTheWidth) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"));
    QWidget* viewer = HelpViewer::Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    auto* tabs = Part<QTabWidget>("onglets");
    auto* text = Part<QTextBrowser>("texte");
    // The parts may sit in different containers, so their own positions cannot be compared;
    // mapping them to the viewer gives common coordinates.
    const auto top = [viewer](const QWidget* part) { return part->mapTo(viewer, QPoint(0, 0)); };

    EXPECT_LT(top(tabs).x() + tabs->width(), top(text).x()) << "side by side at the normal width";

    viewer->resize(320, 500);
    // A resize may take effect later, through events, so the layout is measured once the new width
    // has arrived.
    ASSERT_TRUE(WaitFor([viewer] { return viewer->width() == 320; })) << viewer->width();
    EXPECT_LE(top(tabs).y() + tabs->height(), top(text).y()) << "the contents above the text";
    // At 320 pixels, margins, borders and a vertical scroll bar may together take no more than 60
    // from the text.
    EXPECT_GE(text->viewport()->width(), 260);
    // A maximum of 0 means that there is nothing to scroll to sideways.
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "the text wraps";

    viewer->resize(780, 560);
    ASSERT_TRUE(WaitFor([viewer] { return viewer->width() == 780; }));
    EXPECT_LT(top(tabs).x() + tabs->width(), top(text).x());
}

TEST_F(HelpViewerTest, AViewerLeftAloneFollowsTheWindowAndOneTheUserMovedOrResizedStaysWherePut) {
    WriteFile(QStringLiteral("mini.hlp"), MiniHelp);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    GameStandIn game({0, 20});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game.window));
    // Closes the viewer without Quit, so the same window comes back and the pointer taken below
    // stays valid. What it remembers of the user's moves lies between these two calls.
    const auto reopen = [&game] {
        HelpViewer::Window()->close();
        HelpViewer::ShowContents(QStringLiteral("mini.hlp"), game.Beside());
        return QTest::qWaitForWindowExposed(HelpViewer::Window());
    };
    HelpViewer::ShowContents(QStringLiteral("mini.hlp"), game.Beside());
    QWidget* viewer = HelpViewer::Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_GT(viewer->frameGeometry().left(), game.window.frameGeometry().right());

    // The game moved to the right of the screen: the viewer follows it, to its left.
    game.window.move(area.right() - 335, 20);
    // The window was moved to 799 - 335 = 464. The 332 pixels of the window and 4 of its frame
    // then end exactly at the last column, 799.
    ASSERT_TRUE(WaitFor([&] { return game.window.frameGeometry().right() == area.right(); }));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(viewer->frameGeometry().right(), game.window.frameGeometry().left() - 1);

    // Moved, then resized, by the user: it reopens just so, wherever the game is.
    viewer->move(100, 50);
    // Waits for the move to arrive before the viewer is closed, and keeps the frame it really got.
    const QRect moved = SettledFrame(viewer, QRect(QPoint(100, 50), viewer->frameGeometry().size()));
    game.window.move(0, 20);
    ASSERT_TRUE(reopen());
    // From 100, the viewer now lies over the game, which is back at the left edge. The place
    // chosen by the user counts for more than keeping the game in sight.
    EXPECT_EQ(viewer->frameGeometry(), moved);

    viewer->resize(500, 400);
    ASSERT_TRUE(WaitFor([viewer] { return viewer->size() == QSize(500, 400); }));
    // Taken after the new size has arrived, so it holds both the place and the size the viewer
    // must come back with.
    const QRect resized = viewer->frameGeometry();
    ASSERT_TRUE(reopen());
    EXPECT_EQ(viewer->frameGeometry(), resized);

    // Left partly off the screen, it comes back whole, at its size.
    viewer->move(area.right() - 100, area.bottom() - 100);
    ASSERT_TRUE(WaitFor([&] { return viewer->frameGeometry().left() == area.right() - 100; }));
    ASSERT_TRUE(reopen());
    const QRect back = viewer->frameGeometry();
    EXPECT_TRUE(area.contains(back)) << back;
    EXPECT_EQ(back.size(), resized.size());
    // Its top left corner was 100 pixels from the far corner of the screen, so it stuck out to the
    // right and below. It is pushed back just until its corner meets that of the screen, without
    // shrinking.
    EXPECT_EQ(back.bottomRight(), area.bottomRight());
}

// The order of the directives is free: @index comes before @titre, and again in the middle of the
// body.
TEST(HelpText, ReadsTopicsWithByteOrderMarkAndWindowsLineEnds) {
    const HelpBook book =
        platform::ParseHelpText(QByteArrayLiteral("\xEF\xBB\xBFVOSTREL-AIDE 1\r\n"
                                                  "@sujet un-2\r\n"
                                                  "@index  a ; b;;\r\n"
                                                  "@titre Premier sujet\r\n"
                                                  "\r\n"
                                                  "Ligne 1\r\n"
                                                  "@index c\r\n"
                                                  "Ligne 2\r\n"
                                                  "\r\n"));
    ASSERT_EQ(book.status, HelpFileStatus::Read) << book.detail.toStdString();
    ASSERT_EQ(book.topics.size(), 1);
    EXPECT_EQ(book.topics[0].id, QStringLiteral("un-2"));
    EXPECT_EQ(book.topics[0].title, QStringLiteral("Premier sujet"));
    // The lists of both @index lines are joined. In " a ; b;;" the spaces around the words are
    // dropped and so are the empty entries.
    EXPECT_EQ(book.topics[0].keywords, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The blank lines before and after the text are gone, and the @index line between the two
    // lines leaves no gap. Line ends come out as a single newline.
    EXPECT_EQ(book.topics[0].body, QStringLiteral("Ligne 1\nLigne 2"));
}

// Each row has one mistake, and the detail must name it exactly, with the line where it stands
// when it belongs to a line.
TEST(HelpText, RejectsWhatIsNotAHelpFileAndSaysWhere) {
    struct Case {
        QByteArray bytes;
        QString detail;
    };
    // A valid start followed by as many bytes as a help file may have: 33 bytes too many, and
    // nothing but the size to object to.
    QByteArray tooBig = QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre A\n");
    tooBig.append(QByteArray(platform::MaxHelpFileBytes, 'x'));
    const Case cases[] = {
        {QByteArray(), QStringLiteral("la première ligne n'est pas « VOSTREL-AIDE 1 »")},
        {QByteArrayLiteral("VOSTREL-AIDE 2\n@sujet a\n@titre A\n"),
         QStringLiteral("la première ligne n'est pas « VOSTREL-AIDE 1 »")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre \xFF\xFE\n"),
         QStringLiteral("le texte n'est pas en UTF-8")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\nrien\n"), QStringLiteral("il ne contient aucun sujet")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@titre A\n"), QStringLiteral("ligne 2, @titre avant le premier sujet")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet Grand Sujet\n"), QStringLiteral("ligne 2, nom de sujet incorrect")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre A\n@sujet a\n@titre B\n"),
         QStringLiteral("ligne 4, le sujet « a » existe déjà")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre A\n@titre B\n"),
         QStringLiteral("ligne 4, titre en double")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre\n"), QStringLiteral("ligne 3, titre incorrect")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titr A\n"),
         QStringLiteral("ligne 3, directive inconnue « @titr »")},
        {QByteArrayLiteral("VOSTREL-AIDE 1\n@sujet a\n@titre A\n@sujet b\ntexte\n"),
         QStringLiteral("ligne 4, le sujet « b » n'a pas de titre")},
        {tooBig, QStringLiteral("le fichier est trop grand")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        const HelpBook book = platform::ParseHelpText(c.bytes);
        EXPECT_EQ(book.status, HelpFileStatus::Unreadable);
        EXPECT_EQ(book.detail, c.detail);
        // A file refused halfway must not hand over the topics read before the mistake.
        EXPECT_TRUE(book.topics.isEmpty());
    }
}

// The help file the build puts beside the game, in the viewer: every topic in the contents, and
// the welcome shown first.
TEST(GameHelpFile, OpensOnItsWelcomeWithEveryTopicInTheContents) {
    const QString path = QStringLiteral(VOSTREL_RUN_DIR "/vostrel.hlp");
    ASSERT_TRUE(QFileInfo::exists(path)) << "the build makes " << path.toStdString();
    // Read here a second time, apart from the viewer, to know how many topics the contents must
    // list without fixing a number that changes with the help text.
    const HelpBook book = platform::ReadHelpFile(path);
    ASSERT_EQ(book.status, HelpFileStatus::Read) << book.detail.toStdString();

    HelpViewer::ShowContents(path);
    EXPECT_EQ(ContentsTitles().size(), book.topics.size());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Bienvenue dans VOSTREL"));
    // This test has no fixture to do it, and a viewer left open would reach the next test.
    HelpViewer::Quit();
}

}  // namespace
