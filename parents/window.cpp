#include "window.h"

#include "classpage.h"
#include "codedialog.h"
#include "export.h"
#include "launcher.h"
#include "log.h"
#include "players.h"
#include "reportpage.h"
#include "settingspage.h"
#include "verify.h"
#include "words.h"

#include "platform/help/helpviewer.h"
#include "record/roster.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace parents {

namespace {

// How long the verifier may take to say why the server could not be opened. It runs once each
// time the server goes away: the refreshes while it stays away show the same lines again.
constexpr std::chrono::seconds ServerDiagnosisWait{3};

game::Milliseconds Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The help file beside the program (a build), else in the game's data folder (installed).
QString FindHelpFile() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral("vostrel.hlp"));
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(program.filePath(QStringLiteral(VOSTREL_DATA_FROM_PROGRAM "/vostrel.hlp")));
}

// How wide a dialog must be for its caption, as the title bar shows it (the program's name
// after it) beside the window manager's icon and buttons, so that nothing of it is cut.
int CaptionWidth(const QWidget& dialog, const QString& caption) {
    QFont bold = dialog.font();
    bold.setBold(true);
    const QString title = caption + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    // Room for the window manager's icon and its three buttons, each about two lines high.
    const int decorations = 4 * 2 * QFontMetrics(bold).height() + 32;
    return QFontMetrics(bold).horizontalAdvance(title) + decorations;
}

// A message box at least as wide as its caption.
QMessageBox::StandardButton Box(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
    QMessageBox box(icon, caption, words::Typeset(text), buttons, parent);
    box.setDefaultButton(byDefault);
    // The box sizes itself for its text: a spacer across its grid holds it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box, caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}

// The status line as a screen reader sees it: a notification, whose text is its name. Orca says
// a notification each time it is shown, as it says no change of a label away from the focus.
class StatusLineAccessible : public QAccessibleWidget {
public:
    explicit StatusLineAccessible(QWidget* line) : QAccessibleWidget(line, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* StatusLineFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("parents::StatusLine") && object && object->isWidgetType())
        return new StatusLineAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

// The line that says what was just done.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    StatusLine() {
        static const bool installed = [] {
            QAccessible::installFactory(StatusLineFactory);
            return true;
        }();
        (void)installed;
        setObjectName(QStringLiteral("message"));
        setTextFormat(Qt::PlainText);
        settle.setSingleShot(true);
        settle.setInterval(SettleMs);
        connect(&settle, &QTimer::timeout, this, [this] {
            if (Focused()) Announce();
        });
    }

    // Shows the message and has a screen reader say it, once this window has had the focus
    // again for a moment. A message said while the closing dialog still has the focus would be
    // dropped by the screen reader with the dialog's events; one said with the window's own
    // events of that moment (its activation, the focus, what the change redrew) may come while
    // a screen reader that is behind (Orca on a loaded machine) still has dozens of them to go
    // through, and it then drops every one but those of the focus and the windows. A message
    // replaced meanwhile is not said: the last one is.
    void Say(const QString& message) {
        setText(message);
        pending = true;
        if (Focused()) settle.start();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        if (watching) return;
        watching = true;
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (focused && focused == window()->windowHandle()) {
                if (pending) settle.start();
            } else {
                settle.stop();
            }
        });
    }

private:
    void Announce() {
        if (!pending) return;
        pending = false;
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    bool Focused() const { return QGuiApplication::focusWindow() == window()->windowHandle(); }

    // How long the window keeps the focus before its message is said.
    static constexpr int SettleMs = 1000;
    QTimer settle;
    bool pending = false;
    bool watching = false;
};

const QString ParentsWindow::HelpTopic = QStringLiteral("espace-parents");

ParentsWindow::ParentsWindow(const QString& recordFile, const QString& gameProgram, const QString& applicationsFolder,
                             const std::optional<record::ServerAddress>& server, QWidget* parent)
    : QMainWindow(parent),
      helpFile(FindHelpFile()),
      recordFile(recordFile),
      gameProgram(gameProgram),
      applicationsFolder(applicationsFolder),
      server(server) {
    setWindowTitle(words::WindowTitle);
    setAccessibleName(windowTitle());
    // As large as the work needs, within the screen it opens on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(980, screen.width() * 9 / 10), std::min(680, screen.height() * 9 / 10));

    hooks.askName = [this](const QString& caption, const QString& question, const QString& text) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(words::Typeset(question));
        dialog.setTextValue(text);
        // Wide enough for a long name at a glance, and for its caption.
        const int forName = dialog.fontMetrics().horizontalAdvance(QString(32, QLatin1Char('n'))) + 40;
        dialog.resize(std::max(forName, CaptionWidth(dialog, caption)), dialog.sizeHint().height());
        return dialog.exec() == QDialog::Accepted ? std::optional<QString>(dialog.textValue()) : std::nullopt;
    };
    hooks.confirm = [this](const QString& caption, const QString& question) {
        return Box(this, QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.warn = [this](const QString& caption, const QString& text) {
        Box(this, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    hooks.askExportFile = [this](const QString& suggested) {
        const QString file = QFileDialog::getSaveFileName(this, words::ExportCaption, suggested, words::ExportFilter);
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    hooks.start = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    hooks.showHelp = [this](const QString& file, const QString& topic) {
        platform::HelpViewer::ShowTopic(file, topic, {this, {}});
    };
    hooks.askNewCode = [this]() -> std::optional<QString> {
        NewCodeDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Code();
    };

    auto* central = new QWidget;
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    notes = new QLabel;
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::PlainText);
    notes->setAccessibleName(words::RecordState);
    notes->setFrameShape(QFrame::StyledPanel);
    notes->setMargin(6);
    notes->hide();
    layout->addWidget(notes);

    auto* splitter = new QSplitter;
    players = new PlayersPanel;
    splitter->addWidget(players);
    tabs = new QTabWidget;
    reportPage = new ReportPage;
    settingsPage = new SettingsPage;
    classPage = new ClassPage;
    // On a small screen (or a large scale) each page scrolls rather than overflow the window,
    // and follows the keyboard: a control reached by its Alt letter is scrolled into sight, as
    // one reached by Tab is.
    const auto scrolled = [](QWidget* page) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(page);
        QObject::connect(qApp, &QApplication::focusChanged, area, [area, page](QWidget*, QWidget* now) {
            if (now && page->isAncestorOf(now)) area->ensureWidgetVisible(now);
        });
        return area;
    };
    tabOf[int(Page::Report)] = scrolled(reportPage);
    tabOf[int(Page::Settings)] = scrolled(settingsPage);
    tabOf[int(Page::Class)] = classPage;
    tabs->addTab(tabOf[int(Page::Report)], words::ReportTab);
    tabs->addTab(tabOf[int(Page::Settings)], words::SettingsTab);
    tabs->addTab(tabOf[int(Page::Class)], words::ClassTab);
    splitter->addWidget(tabs);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width() / 5, width() * 4 / 5});
    layout->addWidget(splitter, 1);

    // The line that says what was just done; a screen reader is told each new message.
    status = new StatusLine;
    statusBar()->addWidget(status, 1);
    auto* help = new QPushButton(words::HelpButton);
    help->setToolTip(words::HelpTip);
    statusBar()->addPermanentWidget(help);

    connect(players, &PlayersPanel::chosenChanged, this, &ParentsWindow::ShowPlayer);
    connect(players, &PlayersPanel::addRequested, this, &ParentsWindow::AddPlayer);
    connect(players, &PlayersPanel::renameRequested, this, &ParentsWindow::RenamePlayer);
    connect(players, &PlayersPanel::removeRequested, this, &ParentsWindow::RemovePlayer);
    connect(players, &PlayersPanel::playRequested, this, &ParentsWindow::Play);
    connect(players, &PlayersPanel::menuEntryToggled, this, &ParentsWindow::ToggleMenuEntry);
    connect(reportPage, &ReportPage::operationChanged, this, &ParentsWindow::ShowReport);
    connect(reportPage, &ReportPage::exportRequested, this, &ParentsWindow::Export);
    connect(reportPage, &ReportPage::eraseRequested, this, &ParentsWindow::EraseRecord);
    connect(settingsPage, &SettingsPage::saveRequested, this, &ParentsWindow::SaveSettings);
    // The parents' code asks and tells through the window's own hooks.
    CodeSettings::Hooks& codeHooks = settingsPage->CodeGroup()->hooks;
    codeHooks.askNewCode = [this] { return hooks.askNewCode(); };
    codeHooks.confirm = [this](const QString& caption, const QString& question) {
        return hooks.confirm(caption, question);
    };
    codeHooks.warn = [this](const QString& caption, const QString& text) { hooks.warn(caption, text); };
    // The pupil's report takes the focus from the line that opened it, now out of sight.
    connect(classPage, &ClassPage::pupilOpened, this, [this](const QString& name) {
        players->Choose(name);
        ShowPage(Page::Report);
        reportPage->TakeFocus();
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (CurrentPage() == Page::Class) ShowClass();
    });
    connect(help, &QPushButton::clicked, this, [this] { hooks.showHelp(helpFile, HelpTopic); });

    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, &ParentsWindow::Refresh);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, help, &QPushButton::click);

    // A teacher comes for the class first.
    if (server) ShowPage(Page::Class);
    Refresh();
}

ParentsWindow::~ParentsWindow() {
    if (checker.joinable()) checker.join();
}

Page ParentsWindow::CurrentPage() const {
    for (const Page page : {Page::Report, Page::Settings, Page::Class})
        if (tabs->currentWidget() == tabOf[int(page)]) return page;
    return Page::Report;
}

void ParentsWindow::ShowPage(Page page) {
    tabs->setCurrentWidget(tabOf[int(page)]);
}

void ParentsWindow::changeEvent(QEvent* event) {
    // Back from a child's game, the figures are the latest.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && report) Refresh();
    QMainWindow::changeEvent(event);
}

void ParentsWindow::OpenRecord(record::Damage damage) {
    const game::Milliseconds now = Now();
    try {
        if (server) {
            // A class's record: the school's server, as the teacher's role sees it.
            store = std::make_unique<record::Store>(*server);
        } else {
            // As a game does: a damaged file is kept aside, never deleted, and a new one begun.
            store = record::OpenRecord(recordFile, now, damage, record::Checking::Later);
            // The check reads every page, and run beside the window's first drawing it slows
            // it: it starts once the event loop does, the window then on its way to the screen.
            if (damage == record::Damage::Unknown) QTimer::singleShot(0, this, &ParentsWindow::CheckLater);
        }
        // Nothing of the record is read before the parents' code, when one guards it.
        if (!AskParentsCode(this, *store)) {
            store.reset();
            refused = true;
            return;
        }
        refused = false;
        serverDiagnosis.clear();
        report = std::make_unique<record::Figures>(*store);
        settingsPage->CodeGroup()->SetStore(store.get());
    } catch (const record::StoreError& error) {
        LogFailure("opening the record", error);
        settingsPage->CodeGroup()->SetStore(nullptr);
        store.reset();
        report.reset();
        problems << words::CannotOpen(server ? words::OnServer(server->Shown()) : words::InFile(recordFile),
                                      words::Cause(error));
        if (server) {
            // The account's own setting, the one this window reads a class from.
            if (serverDiagnosis.isEmpty())
                serverDiagnosis = DiagnoseServer({record::ConfigFiles().front()}, ServerDiagnosisWait).lines;
            problems << serverDiagnosis;
        }
    }
}

void ParentsWindow::CheckLater() {
    if (checker.joinable()) checker.join();
    checker = std::thread([this, file = recordFile] {
        if (!record::FoundDamaged(file)) return;
        // Queued to this window, and dropped with it should it close first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                report.reset();
                store.reset();
                OpenRecord(record::Damage::Found);
                Refresh();
            },
            Qt::QueuedConnection);
    });
}

void ParentsWindow::Refresh() {
    problems.clear();
    // A record that could not be opened (a server away) is tried again.
    if (!report) OpenRecord();
    const std::optional<record::Player> chosen = ChosenPlayer();
    std::vector<record::Player> list;
    if (report) {
        try {
            list = report->Players();
        } catch (const record::StoreError& error) {
            LogFailure("reading the players", error);
            problems << words::CannotRead(words::Cause(error));
        }
    }
    players->SetRecordOpen(report != nullptr);
    players->Show(std::move(list), chosen ? std::optional<QString>(chosen->name) : std::nullopt);
    // The view of every player reads the whole record: only while it is shown.
    if (CurrentPage() == Page::Class) ShowClass();
    ShowPlayer();
    ShowNotes();
}

std::optional<record::Player> ParentsWindow::ChosenPlayer() const {
    return players->Chosen();
}

void ParentsWindow::ShowNotes() {
    QStringList lines = problems;
    if (report) {
        try {
            for (const record::RecordNote& note : report->Notes()) lines << words::Note(note);
        } catch (const record::StoreError& error) {
            LogFailure("reading the record's notes", error);
            lines << words::NotesUnreadable(words::Cause(error));
        }
    }
    lines.removeDuplicates();
    notes->setText(words::Typeset(lines.join(QLatin1Char('\n'))));
    // Named for a screen reader, the notes say their text as their description.
    notes->setAccessibleDescription(notes->text());
    notes->setVisible(!lines.isEmpty());
}

void ParentsWindow::ShowPlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    // Without a player, only the view of every player has something to show. Only the tabs are
    // greyed, not their pages: greying a page greys each of its controls, each change told to a
    // screen reader, and so many at once make one that is behind (Orca on a loaded machine)
    // drop what it was told with them, the status line's message among them. A page out of
    // sight takes no key anyway.
    for (const Page page : {Page::Report, Page::Settings})
        tabs->tabBar()->setTabEnabled(tabs->indexOf(tabOf[int(page)]), player.has_value());
    if (!player) {
        shown.reset();
        return;
    }
    // The fields keep what the parent is typing until the player changes, or the player's
    // settings do (saved here, or by the settings dialog of the player's game).
    const bool another = !shown || shown->id != player->id;
    if (another) OfferToSave();
    if (another || shown->settings != player->settings) settingsPage->Fill(player->settings);
    players->SetMenuEntry(HasMenuEntry(applicationsFolder, player->name));
    if (another) reportPage->SetOperation(player->settings.operation);
    shown = player;
    ShowReport();
}

void ParentsWindow::ShowReport() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player || !report) return;
    try {
        const QDate today = QDate::currentDate();
        reportPage->Show(
            report->OverviewOf(player->id, reportPage->Operation(), today.addDays(1 - ReportPage::ChartDays), today,
                               player->settings.thresholdMs),
            player->settings);
    } catch (const record::StoreError& error) {
        LogFailure("reading a player's figures", error);
        problems << words::CannotRead(words::Cause(error));
        ShowNotes();
    }
}

void ParentsWindow::ShowClass() {
    classPage->Clear();
    if (!report) return;
    try {
        classPage->Show(report->ClassView(record::StartOfWeek(QDate::currentDate())));
    } catch (const record::StoreError& error) {
        LogFailure("reading the class's view", error);
        problems << words::CannotRead(words::Cause(error));
        ShowNotes();
    }
}

void ParentsWindow::Say(const QString& message) {
    status->Say(message);
}

bool ParentsWindow::Change(const QString& what, const char* doing, const std::function<void()>& change) {
    if (!report) return false;
    try {
        change();
        return true;
    } catch (const record::NameTaken& taken) {
        hooks.warn(windowTitle(), words::Sentence(QString::fromUtf8(taken.what())));
    } catch (const record::StoreError& error) {
        LogFailure(doing, error);
        hooks.warn(windowTitle(), words::CannotChange(what, words::Cause(error)));
    }
    return false;
}

std::optional<QString> ParentsWindow::AskName(const QString& caption, const QString& question, const QString& start) {
    // A name the rule refuses is said, and asked again from what was typed. The spaces typed
    // around a name are no part of it: " Léa" and "Léa " are Léa.
    std::optional<QString> name = hooks.askName(caption, question, start);
    while (name) {
        const QString kept = record::KeptName(*name);
        const std::optional<QString> problem = record::NameProblem(kept);
        if (!problem) return kept;
        hooks.warn(windowTitle(), words::Sentence(*problem));
        name = hooks.askName(caption, question, kept);
    }
    return std::nullopt;
}

void ParentsWindow::AddPlayer() {
    const std::optional<QString> name = AskName(words::AddCaption, words::AddQuestion, {});
    if (!name) return;
    if (Change(words::AddCaption, "adding a player",
               [&] { record::Roster(*store).AddPlayer(*name, game::Settings{}, Now()); })) {
        Refresh();
        players->Choose(*name);
        ShowPage(Page::Settings);
        Say(words::Added(*name));
    }
}

void ParentsWindow::RenamePlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    const std::optional<QString> name =
        AskName(words::RenameCaption, words::RenameQuestion(player->name), player->name);
    if (!name || *name == player->name) return;
    if (Change(words::RenameCaption, "renaming a player",
               [&] { record::Roster(*store).RenamePlayer(player->id, *name); })) {
        // The player's own menu entry follows the new name.
        if (HasMenuEntry(applicationsFolder, player->name)) {
            RemoveMenuEntry(applicationsFolder, player->name);
            if (const std::optional<QString> problem = WriteMenuEntry(applicationsFolder, *name, gameProgram))
                hooks.warn(windowTitle(), words::Sentence(*problem));
        }
        Refresh();
        players->Choose(*name);
        Say(words::Renamed(player->name, *name));
    }
}

void ParentsWindow::RemovePlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.confirm(words::RemoveCaption, words::RemoveQuestion(player->name))) return;
    if (Change(words::RemoveCaption, "removing a player", [&] { record::Roster(*store).RemovePlayer(player->id); })) {
        shown.reset();
        RemoveMenuEntry(applicationsFolder, player->name);
        Refresh();
        Say(words::Removed(player->name));
    }
}

void ParentsWindow::SaveSettings() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (SaveSettingsOf(*player)) {
        Refresh();
        Say(words::Saved(player->name));
    }
}

bool ParentsWindow::SaveSettingsOf(const record::Player& player) {
    const std::variant<game::Settings, QString> read = settingsPage->Read(player.settings);
    if (const QString* problem = std::get_if<QString>(&read)) {
        hooks.warn(windowTitle(), *problem);
        return false;
    }
    const game::Settings& settings = std::get<game::Settings>(read);
    if (!Change(words::SaveCaption, "saving settings",
                [&] { record::Roster(*store).SaveSettings(player.id, settings); }))
        return false;
    shown->settings = settings;
    return true;
}

void ParentsWindow::OfferToSave() {
    if (!shown || !report) return;
    const std::variant<game::Settings, QString> read = settingsPage->Read(shown->settings);
    const game::Settings* typed = std::get_if<game::Settings>(&read);
    if (typed && *typed == shown->settings) return;
    const record::Player player = *shown;
    if (!hooks.confirm(words::SaveCaption, words::SaveQuestion(player.name))) return;
    if (!SaveSettingsOf(player)) return;
    Say(words::Saved(player.name));
    // The list of players is read again once the change of player under way is done.
    QMetaObject::invokeMethod(this, &ParentsWindow::Refresh, Qt::QueuedConnection);
}

void ParentsWindow::closeEvent(QCloseEvent* event) {
    OfferToSave();
    QMainWindow::closeEvent(event);
}

void ParentsWindow::Play() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.start(gameProgram, {QStringLiteral("--joueur=") + player->name}))
        hooks.warn(windowTitle(), words::CannotStart(gameProgram));
    else
        Say(words::Started(player->name));
}

void ParentsWindow::ToggleMenuEntry() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (HasMenuEntry(applicationsFolder, player->name)) {
        RemoveMenuEntry(applicationsFolder, player->name);
        Say(words::MenuEntryRemoved(player->name));
    } else if (const std::optional<QString> problem = WriteMenuEntry(applicationsFolder, player->name, gameProgram)) {
        hooks.warn(windowTitle(), words::Sentence(*problem));
    } else {
        Say(words::MenuEntryMade(player->name));
    }
    players->SetMenuEntry(HasMenuEntry(applicationsFolder, player->name));
}

void ParentsWindow::Export() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    // In the user's documents (or home) folder, whatever folder the program was started from: a
    // menu may start it in "/", where a parent cannot write.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const std::optional<QString> file =
        hooks.askExportFile(QDir(folder).filePath(words::ExportSuggested(player->name)));
    if (!file) return;
    const std::optional<QString> problem =
        server ? ExportFrom(*store, *file, player->name) : ExportRecord(recordFile, *file, player->name);
    if (problem)
        hooks.warn(windowTitle(), words::Sentence(*problem));
    else
        Say(words::Exported(player->name, *file));
}

void ParentsWindow::EraseRecord() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.confirm(words::EraseCaption, words::EraseQuestion(player->name))) return;
    if (Change(words::EraseCaption, "erasing a record", [&] { record::Roster(*store).EraseRecord(player->id); })) {
        Refresh();
        Say(words::Erased(player->name));
    }
}

}  // namespace parents

#include "window.moc"
