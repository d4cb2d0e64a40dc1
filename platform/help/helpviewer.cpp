#include "helpviewer.h"

#include "helpfile.h"
#include "log.h"
#include "placement.h"

#include <QCollator>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Pages the viewer remembers for "Précédent".
constexpr qsizetype MaxHistory = 100;

// The viewer's own size, without its frame: its normal size, and the least it is given when it
// has to fit beside the game or over it.
constexpr QSize NormalSize(780, 560);
constexpr QSize SmallestSize(320, 240);
// The width of the contents list beside the text; narrower viewers put the list above it.
constexpr int ContentsWidth = 250;
constexpr int SideBySideWidth = 600;

// Lower case without accents, so that "operation" finds "Opération" in the index.
QString Folded(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded.toCaseFolded();
}

// A title is shown as a Markdown heading: every ASCII punctuation mark in it is escaped so it
// is read as itself.
QString MarkdownLiteral(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c.unicode() < 128 && (c.isPunct() || c.isSymbol())) {
            escaped.append(QLatin1Char('\\'));
        }
        escaped.append(c);
    }
    return escaped;
}

// French sets a space inside « » and before ? ! : ; (escaped or not): a line must never break
// there, or a narrow viewer leaves a lone » or ? at the start of a line.
QString WithFrenchSpacesKept(QString text) {
    static const QRegularExpression breakable(QStringLiteral("(?<=«) | (?=\\\\?[»?!:;])"));
    return text.replace(breakable, QStringLiteral("\u00A0"));
}

// Links are underlined as well as coloured, so that a child who cannot tell the colours apart
// still sees where to click.
void UnderlineLinks(QTextDocument* document) {
    QList<std::pair<int, int>> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (part.isValid() && part.charFormat().isAnchor()) {
                links.append({part.position(), part.position() + part.length()});
            }
        }
    }
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    for (const auto& [start, end] : std::as_const(links)) {
        QTextCursor cursor(document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(underline);
    }
}

// The viewer's text area. Topics are text only: nothing a help file names (an image, a style
// sheet) is ever fetched, from disk or elsewhere.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int, const QUrl&) override { return {}; }
};

class HelpWindow : public QWidget {
public:
    HelpWindow();

    // Reads the file afresh and shows its contents: the "Sommaire" tab and the first topic.
    void Open(const QString& helpFile);
    // Beside the game at the first showing, and later while the user has not moved or resized
    // the viewer; where the user put it otherwise, kept on the screen.
    void Place(const HelpBeside& beside);
    // Shows the topic of that name, if the file has one.
    void ShowNamed(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The contents list beside the text when the viewer is wide enough, above it otherwise, so
    // that the text keeps a readable width and wraps.
    void ArrangeFor(int width);
    // Gives the viewer its outer rectangle, its frame being margins.
    void SetFrame(const QRect& frame, const QMargins& margins);
    void ShowTopic(qsizetype topic, bool remember);
    void ShowProblem(const QString& message);
    void FollowLink(const QUrl& url);
    void FilterIndex(const QString& text);
    void OpenIndexEntry(QTreeWidgetItem* item);
    void OpenFirstIndexEntry();
    void FillIndex();
    void UpdateButtons();

    QTabWidget* tabs;
    QListWidget* contents;
    QLineEdit* filter;
    QTreeWidget* index;
    HelpBrowser* browser;
    QPushButton* backButton;
    QPushButton* previousButton;
    QPushButton* nextButton;
    QSplitter* splitter;

    QList<HelpTopic> topics;
    QList<qsizetype> history;
    qsizetype current = -1;

    // The outer rectangle the viewer was last given; once it differs from the viewer's own,
    // the user has moved or resized it.
    QRect placed;
    bool placedByUser = false;
};

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("aide"));
    setWindowTitle(QStringLiteral("Aide de VOSTREL"));
    // Closing the help must never end the game, even when no game window is visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(NormalSize);

    backButton = new QPushButton(QStringLiteral("Précédent"));
    backButton->setObjectName(QStringLiteral("precedent"));
    backButton->setToolTip(QStringLiteral("Revenir au sujet lu juste avant"));
    previousButton = new QPushButton(QStringLiteral("<<"));
    previousButton->setObjectName(QStringLiteral("sujetAvant"));
    previousButton->setToolTip(QStringLiteral("Sujet précédent du sommaire"));
    // A screen reader says a name in words where the caption is only arrows.
    previousButton->setAccessibleName(QStringLiteral("Sujet précédent"));
    nextButton = new QPushButton(QStringLiteral(">>"));
    nextButton->setObjectName(QStringLiteral("sujetApres"));
    nextButton->setToolTip(QStringLiteral("Sujet suivant du sommaire"));
    nextButton->setAccessibleName(QStringLiteral("Sujet suivant"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    buttons->addStretch();

    contents = new QListWidget;
    contents->setObjectName(QStringLiteral("sommaire"));
    contents->setWordWrap(true);
    contents->setAccessibleName(QStringLiteral("Sommaire"));

    filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("filtre"));
    filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("Tape le mot que tu cherches :"));
    filterLabel->setBuddy(filter);
    index = new QTreeWidget;
    index->setObjectName(QStringLiteral("index"));
    index->setAccessibleName(QStringLiteral("Index"));
    index->setHeaderHidden(true);
    index->setColumnCount(1);

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(filterLabel);
    indexLayout->addWidget(filter);
    indexLayout->addWidget(index);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("onglets"));
    tabs->addTab(contents, QStringLiteral("Sommaire"));
    tabs->addTab(indexPage, QStringLiteral("Index"));

    browser = new HelpBrowser;
    browser->setObjectName(QStringLiteral("texte"));
    browser->setAccessibleName(QStringLiteral("Texte de l'aide"));
    browser->setOpenLinks(false);
    QFont bigger = browser->font();
    if (bigger.pointSizeF() > 0) {
        bigger.setPointSizeF(bigger.pointSizeF() * 1.25);
        browser->setFont(bigger);
    }

    splitter = new QSplitter;
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ContentsWidth, NormalSize.width() - ContentsWidth});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    connect(contents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            ShowTopic(row, true);
        }
    });
    connect(filter, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
    connect(filter, &QLineEdit::returnPressed, this, &HelpWindow::OpenFirstIndexEntry);
    connect(index, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OpenIndexEntry(item); });
    connect(index, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { OpenIndexEntry(item); });
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(backButton, &QPushButton::clicked, this, [this] {
        if (!history.isEmpty()) {
            ShowTopic(history.takeLast(), false);
        }
    });
    connect(previousButton, &QPushButton::clicked, this, [this] {
        if (current > 0) {
            ShowTopic(current - 1, true);
        }
    });
    connect(nextButton, &QPushButton::clicked, this, [this] {
        if (current >= 0 && current + 1 < topics.size()) {
            ShowTopic(current + 1, true);
        }
    });
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    UpdateButtons();
}

void HelpWindow::Open(const QString& helpFile) {
    HelpBook book = ReadHelpFile(helpFile);
    topics = std::move(book.topics);
    history.clear();
    current = -1;
    {
        const QSignalBlocker blockContents(contents);
        const QSignalBlocker blockFilter(filter);
        contents->clear();
        filter->clear();
        index->clear();
        for (const HelpTopic& topic : std::as_const(topics)) {
            contents->addItem(topic.title);
        }
    }
    tabs->setCurrentIndex(0);

    if (book.status != HelpFileStatus::Read) {
        ShowProblem(HelpProblemMessage(helpFile, book));
        return;
    }
    tabs->setEnabled(true);
    FillIndex();
    ShowTopic(0, false);
}

void HelpWindow::FillIndex() {
    // One entry per keyword, however many topics list it, under its first spelling.
    struct Entry {
        QString keyword;
        QList<qsizetype> topics;
    };
    QList<Entry> entries;
    QHash<QString, qsizetype> byFolded;
    for (qsizetype t = 0; t < topics.size(); ++t) {
        for (const QString& keyword : std::as_const(topics[t].keywords)) {
            const QString key = Folded(keyword);
            const auto found = byFolded.constFind(key);
            if (found == byFolded.cend()) {
                byFolded.insert(key, entries.size());
                entries.append({keyword, {t}});
            } else if (!entries[*found].topics.contains(t)) {
                entries[*found].topics.append(t);
            }
        }
    }
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.keyword, b.keyword) < 0;
    });

    for (const Entry& entry : std::as_const(entries)) {
        auto* item = new QTreeWidgetItem(index, {entry.keyword});
        item->setData(0, Qt::UserRole, QVariant::fromValue(entry.topics.first()));
        item->setData(0, Qt::UserRole + 1, Folded(entry.keyword));
        // A keyword found in several topics lists them, to pick one.
        if (entry.topics.size() > 1) {
            for (qsizetype t : entry.topics) {
                auto* child = new QTreeWidgetItem(item, {topics[t].title});
                child->setData(0, Qt::UserRole, QVariant::fromValue(t));
            }
        }
    }
    index->expandAll();
}

void HelpWindow::ShowTopic(qsizetype topic, bool remember) {
    if (topic < 0 || topic >= topics.size()) {
        return;
    }
    if (remember && current >= 0 && current != topic) {
        history.append(current);
        if (history.size() > MaxHistory) {
            history.removeFirst();
        }
    }
    current = topic;
    const HelpTopic& shown = topics[topic];
    const QString markdown =
        WithFrenchSpacesKept(QStringLiteral("# ") + MarkdownLiteral(shown.title) + QStringLiteral("\n\n") + shown.body);
    browser->document()->setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub) |
                                                   QTextDocument::MarkdownNoHTML);
    UnderlineLinks(browser->document());
    browser->moveCursor(QTextCursor::Start);
    browser->verticalScrollBar()->setValue(0);
    {
        const QSignalBlocker block(contents);
        contents->setCurrentRow(static_cast<int>(topic));
    }
    UpdateButtons();
}

void HelpWindow::ShowProblem(const QString& message) {
    tabs->setEnabled(false);
    browser->setPlainText(message);
    UpdateButtons();
}

void HelpWindow::FollowLink(const QUrl& url) {
    // Links between topics are "#name"; the help has no other kind, and any other address is
    // left alone rather than opened.
    if (!url.scheme().isEmpty() || !url.path().isEmpty() || !url.hasFragment()) {
        return;
    }
    const QString name = url.fragment();
    for (qsizetype t = 0; t < topics.size(); ++t) {
        if (topics[t].id == name) {
            ShowTopic(t, true);
            return;
        }
    }
}

void HelpWindow::ShowNamed(const QString& name) {
    for (qsizetype t = 0; t < topics.size(); ++t) {
        if (topics[t].id == name) {
            ShowTopic(t, false);
            return;
        }
    }
}

void HelpWindow::FilterIndex(const QString& text) {
    const QString wanted = Folded(text.trimmed());
    for (int i = 0; i < index->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = index->topLevelItem(i);
        const QString keyword = item->data(0, Qt::UserRole + 1).toString();
        item->setHidden(!keyword.contains(wanted));
    }
}

void HelpWindow::OpenIndexEntry(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    ShowTopic(item->data(0, Qt::UserRole).value<qsizetype>(), true);
}

void HelpWindow::OpenFirstIndexEntry() {
    for (int i = 0; i < index->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = index->topLevelItem(i);
        if (!item->isHidden()) {
            index->setCurrentItem(item);
            OpenIndexEntry(item);
            return;
        }
    }
}

void HelpWindow::UpdateButtons() {
    backButton->setEnabled(!history.isEmpty());
    previousButton->setEnabled(current > 0);
    nextButton->setEnabled(current >= 0 && current + 1 < topics.size());
}

void HelpWindow::ArrangeFor(int width) {
    const Qt::Orientation wanted = width < SideBySideWidth ? Qt::Vertical : Qt::Horizontal;
    if (splitter->orientation() == wanted) {
        return;
    }
    splitter->setOrientation(wanted);
    if (wanted == Qt::Horizontal) {
        splitter->setSizes({ContentsWidth, NormalSize.width() - ContentsWidth});
    } else {
        splitter->setSizes({1, 2});  // a third of the height for the contents
    }
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeFor(event->size().width());
}

void HelpWindow::SetFrame(const QRect& frame, const QMargins& margins) {
    const QSize size = frame.size().shrunkBy(margins);
    ArrangeFor(size.width());
    // The layout's least size follows the arrangement at once, or it would hold the viewer
    // wider than the room it is given.
    layout()->activate();
    move(frame.topLeft());  // a window's position is its frame's
    resize(size);
    placed = frame;
}

// "x,y wxh", as the viewer's log writes a rectangle.
QString Written(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The margins that a window's frame adds around it, as far as they are known yet.
QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void HelpWindow::Place(const HelpBeside& beside) {
    const QWidget* game = beside.window;
    if (game != nullptr && (!game->isVisible() || game->isMinimized())) {
        game = nullptr;
    }
    placedByUser = placedByUser || (placed.isValid() && frameGeometry() != placed);
    if (placedByUser) {
        // Where the user put it, but never where its title bar cannot be reached.
        if (const QScreen* screen = this->screen()) {
            const QRect kept = KeptInside(frameGeometry(), screen->availableGeometry());
            if (kept != frameGeometry()) {
                SetFrame(kept, FrameMargins(this));
            }
        }
        return;
    }
    const QScreen* screen = game != nullptr ? game->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Until the viewer has been shown its frame is not known; the game's own, made by the same
    // window manager, is the best guess.
    QMargins margins = FrameMargins(this);
    if (margins.isNull() && game != nullptr) {
        margins = FrameMargins(game);
    }
    const QRect area = screen->availableGeometry();
    const QSize normal = NormalSize.grownBy(margins);
    if (game == nullptr) {
        QRect frame(QPoint(), normal);
        frame.moveCenter(area.center());
        SetFrame(KeptInside(frame, area), margins);
        return;
    }
    QList<QRect> inSight;
    QStringList written;
    for (const QWidget* part : beside.keepInSight) {
        inSight.append(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()));
        written.append(Written(inSight.last()));
    }
    const QRect frame = PlaceBeside(area, game->frameGeometry(), inSight, normal, SmallestSize.grownBy(margins));
    qCInfo(LogHelp).noquote() << "help placed at" << Written(frame) << "beside" << Written(game->frameGeometry())
                              << "keeping in sight" << written.join(QStringLiteral("; "));
    SetFrame(frame, margins);
}

QPointer<HelpWindow>& TheWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

void HelpViewer::ShowContents(const QString& helpFile, const HelpBeside& beside) {
    ShowTopic(helpFile, QString(), beside);
}

void HelpViewer::ShowTopic(const QString& helpFile, const QString& topic, const HelpBeside& beside) {
    QPointer<HelpWindow>& window = TheWindow();
    if (window.isNull()) {
        window = new HelpWindow;
    }
    window->Open(helpFile);
    window->ShowNamed(topic);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->Place(beside);
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpViewer::Quit() {
    QPointer<HelpWindow>& window = TheWindow();
    // Deleted at once: at the end of the game no event loop is left to run a deferred delete.
    delete window.data();
    window.clear();
}

QWidget* HelpViewer::Window() {
    return TheWindow().data();
}

}  // namespace platform
