#include "window.h"

#include "chart.h"
#include "export.h"
#include "factgrid.h"
#include "launcher.h"
#include "review.h"

#include "game/number.h"
#include "record/roster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace parents {

namespace {

// The facts "À revoir" lists at most.
constexpr std::size_t ReviewLength = 8;
// The days of the chart, today included.
constexpr int ChartDays = 30;

game::Milliseconds Now() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString DateTimeText(game::Milliseconds at) {
    return QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"));
}

QString NoteText(const record::RecordNote& note) {
    if (note.kind == QLatin1String("damaged"))
        return QStringLiteral(
                   "Le %1, le fichier du bilan était endommagé : il a été mis de côté (%2) et un "
                   "nouveau bilan a commencé. Ce qui a été joué avant manque ici.")
            .arg(DateTimeText(note.notedAt), note.detail);
    const QString lost = note.lostAnswers > 1
                             ? QStringLiteral("%1 réponses n'ont pas pu être enregistrées").arg(note.lostAnswers)
                             : QStringLiteral("%1 réponse n'a pas pu être enregistrée").arg(note.lostAnswers);
    return QStringLiteral("Du %1 au %2, %3 : le bilan est incomplet depuis le %1.")
        .arg(DateTimeText(note.incompleteSince), DateTimeText(note.notedAt), lost);
}

QString TotalsText(const record::Totals& totals) {
    const int lost = totals.lostOnErrors + totals.lostOnTime;
    return QStringLiteral(
               "Temps de jeu : %1 · %2 problème%3 · %4 partie%5 gagnée%5 · %6 perdue%7 "
               "(%8 sur les erreurs, %9 au temps) · %10 abandonnée%11")
        .arg(PlayedText(totals.playedMs))
        .arg(totals.problems)
        .arg(Plural(totals.problems))
        .arg(totals.won)
        .arg(Plural(totals.won))
        .arg(lost)
        .arg(Plural(lost))
        .arg(totals.lostOnErrors)
        .arg(totals.lostOnTime)
        .arg(totals.left)
        .arg(Plural(totals.left));
}

QLineEdit* NumberEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(name);
    edit->setMaxLength(40);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 16);
    return edit;
}

// French typography on screen: no line breaks before ":", ";", "?", "!" nor inside « ».
QString Typeset(QString text) {
    for (const char* mark : {" :", " ;", " ?", " !", " »"})
        text.replace(QString::fromUtf8(mark), QString::fromUtf8(mark).replace(0, 1, QChar(0x00a0)));
    text.replace(QStringLiteral("« "), QStringLiteral("«\u00a0"));
    return text;
}

// What the window says of a record it could not read.
QString Unreadable(const record::StoreError& error) {
    return QStringLiteral("Le bilan ne peut pas être lu : %1").arg(QString::fromUtf8(error.what()));
}

// A message as a sentence: a capital first and a full stop last.
QString Sentence(const QString& text) {
    QString sentence = text.left(1).toUpper() + text.mid(1);
    if (!sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
    return sentence;
}

QString Text(std::int32_t value) {
    return QString::fromStdString(game::FormatInteger(value));
}

}  // namespace

ParentsWindow::ParentsWindow(const QString& recordFile, const QString& gameProgram, const QString& applicationsFolder,
                             const std::optional<record::ServerAddress>& server, QWidget* parent)
    : QMainWindow(parent),
      recordFile(recordFile),
      gameProgram(gameProgram),
      applicationsFolder(applicationsFolder),
      server(server) {
    setWindowTitle(QStringLiteral("Espace parents"));
    setAccessibleName(windowTitle());
    // As large as the work needs, within the screen it opens on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(980, screen.width() * 9 / 10), std::min(680, screen.height() * 9 / 10));

    hooks.askName = [this](const QString& caption, const QString& question, const QString& text) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(Typeset(question));
        dialog.setTextValue(text);
        // Wide enough for a long name at a glance, and for its caption.
        dialog.resize(dialog.fontMetrics().horizontalAdvance(QString(32, QLatin1Char('n'))) + 40,
                      dialog.sizeHint().height());
        return dialog.exec() == QDialog::Accepted ? std::optional<QString>(dialog.textValue()) : std::nullopt;
    };
    hooks.confirm = [this](const QString& caption, const QString& question) {
        return QMessageBox::question(this, caption, Typeset(question), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.warn = [this](const QString& caption, const QString& text) {
        QMessageBox::warning(this, caption, Typeset(text));
    };
    hooks.askExportFile = [this](const QString& suggested) {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le bilan"), suggested,
                                                          QStringLiteral("Fichiers CSV (*.csv)"));
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };
    hooks.start = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };

    auto* central = new QWidget;
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    notes = new QLabel;
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::PlainText);
    notes->setAccessibleName(QStringLiteral("État du bilan"));
    notes->setFrameShape(QFrame::StyledPanel);
    notes->setMargin(6);
    notes->hide();
    layout->addWidget(notes);

    auto* splitter = new QSplitter;
    auto* side = new QWidget;
    BuildPlayers(side);
    splitter->addWidget(side);
    tabs = new QTabWidget;
    // On a small screen (or a large scale) each page scrolls rather than overflow the window.
    const auto scrolled = [](QWidget* page) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(page);
        return area;
    };
    tabs->addTab(scrolled(BuildReport()), QStringLiteral("&Bilan"));
    tabs->addTab(scrolled(BuildSettings()), QStringLiteral("&Réglages"));
    tabs->addTab(BuildPupils(), QStringLiteral("&Tous les joueurs"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2) ShowPupils();
    });
    // A teacher comes for the class first.
    if (server) tabs->setCurrentIndex(2);
    splitter->addWidget(tabs);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width() / 5, width() * 4 / 5});
    layout->addWidget(splitter, 1);

    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, &ParentsWindow::Refresh);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    Refresh();
}

ParentsWindow::~ParentsWindow() = default;

void ParentsWindow::changeEvent(QEvent* event) {
    // Back from a child's game, the figures are the latest.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && report) Refresh();
    QMainWindow::changeEvent(event);
}

void ParentsWindow::OpenRecord() {
    const game::Milliseconds now = Now();
    try {
        if (server) {
            // A class's record: the school's server, as the teacher's role sees it.
            store = std::make_unique<record::Store>(*server);
        } else {
            // As a game does: a damaged file is kept aside, never deleted, and a new one begun.
            store = record::OpenRecord(recordFile, now);
        }
        report = std::make_unique<record::Figures>(*store);
    } catch (const record::StoreError& error) {
        store.reset();
        report.reset();
        const QString where = server ? QStringLiteral("sur le serveur de l'école (%1)").arg(server->Description())
                                     : QStringLiteral("(%1)").arg(recordFile);
        notes->setText(Typeset(QStringLiteral("Le bilan %1 ne peut pas être ouvert : %2. F5 essaie à nouveau.")
                                   .arg(where, QString::fromUtf8(error.what()))));
        notes->show();
    }
}

void ParentsWindow::BuildPlayers(QWidget* side) {
    auto* layout = new QVBoxLayout(side);
    auto* label = new QLabel(QStringLiteral("&Joueurs"));
    playerList = new QListWidget;
    playerList->setAccessibleName(QStringLiteral("Joueurs"));
    label->setBuddy(playerList);
    layout->addWidget(label);
    layout->addWidget(playerList, 1);
    noPlayer =
        new QLabel(Typeset(QStringLiteral("Aucun joueur pour l'instant : « Ajouter… » en crée un, avec les réglages "
                                          "du début du jeu.")));
    noPlayer->setWordWrap(true);
    noPlayer->hide();
    layout->addWidget(noPlayer);
    connect(playerList, &QListWidget::currentRowChanged, this, [this] { ShowPlayer(); });

    auto button = [&](const QString& text, void (ParentsWindow::*slot)()) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        layout->addWidget(b);
        return b;
    };
    button(QStringLiteral("&Ajouter…"), &ParentsWindow::AddPlayer);
    renameButton = button(QStringLiteral("Re&nommer…"), &ParentsWindow::RenamePlayer);
    removeButton = button(QStringLiteral("&Supprimer…"), &ParentsWindow::RemovePlayer);
    playButton = button(QStringLiteral("Jou&er"), &ParentsWindow::Play);
    menuButton = button(QStringLiteral("Dans le &menu"), &ParentsWindow::ToggleMenuEntry);
    menuButton->setCheckable(true);
}

QWidget* ParentsWindow::BuildSettings() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* operation = new QGroupBox(QStringLiteral("Opération"));
    auto* operationLayout = new QHBoxLayout(operation);
    const QString names[3] = {QStringLiteral("a&ddition"), QStringLiteral("s&oustraction"),
                              QStringLiteral("mu&ltiplication")};
    for (int i = 0; i < 3; ++i) {
        operations[i] = new QRadioButton(names[i]);
        operationLayout->addWidget(operations[i]);
    }
    layout->addWidget(operation);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    maxNumber = NumberEdit(QStringLiteral("nombre max utilisé"));
    maxErrors = NumberEdit(QStringLiteral("nombre d'erreurs max"));
    operationsToWin = NumberEdit(QStringLiteral("nombre d'opérations"));
    form->addRow(QStringLiteral("nombre max &utilisé"), maxNumber);
    form->addRow(QStringLiteral("nombre d'erreurs ma&x"), maxErrors);
    form->addRow(QStringLiteral("nombre d'o&pérations"), operationsToWin);
    constantOn = new QCheckBox(QStringLiteral("opération par un nombre &constant"));
    constantValue = NumberEdit(QStringLiteral("nombre constant"));
    form->addRow(constantOn, constantValue);
    clockOn = new QCheckBox(QStringLiteral("&horloge"));
    timeLimit = NumberEdit(QStringLiteral("temps limite"));
    form->addRow(clockOn, timeLimit);
    soundOn = new QCheckBox(QStringLiteral("a&vec le son"));
    form->addRow(soundOn);
    layout->addLayout(form);

    auto* hint = new QLabel(Typeset(
        QStringLiteral("Ces réglages sont ceux de la prochaine partie du joueur, comme si vous les aviez choisis dans "
                       "« Paramètres du jeu » avant le premier problème.")));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    saveButton = new QPushButton(QStringLiteral("Enre&gistrer les réglages"));
    connect(saveButton, &QPushButton::clicked, this, &ParentsWindow::SaveSettings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget* ParentsWindow::BuildReport() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    auto* operationLabel = new QLabel(QStringLiteral("&Opération :"));
    reportOperation = new QComboBox;
    for (int i = 0; i < 3; ++i) reportOperation->addItem(OperationName(i));
    reportOperation->setAccessibleName(QStringLiteral("Opération du bilan"));
    operationLabel->setBuddy(reportOperation);
    connect(reportOperation, &QComboBox::currentIndexChanged, this, [this] { ShowReport(); });
    top->addWidget(operationLabel);
    top->addWidget(reportOperation);
    top->addStretch();
    exportButton = new QPushButton(QStringLiteral("E&xporter…"));
    connect(exportButton, &QPushButton::clicked, this, &ParentsWindow::Export);
    eraseButton = new QPushButton(QStringLiteral("Effa&cer le bilan…"));
    connect(eraseButton, &QPushButton::clicked, this, &ParentsWindow::EraseRecord);
    top->addWidget(exportButton);
    top->addWidget(eraseButton);
    layout->addLayout(top);

    totals = new QLabel;
    totals->setWordWrap(true);
    totals->setAccessibleName(QStringLiteral("Totaux"));
    layout->addWidget(totals);

    auto* middle = new QHBoxLayout;
    auto* factsColumn = new QVBoxLayout;
    auto* factsLabel = new QLabel(QStringLiteral("&Faits (premier nombre en ligne, second en colonne) :"));
    facts = new FactGrid;
    factsLabel->setBuddy(facts);
    factsColumn->addWidget(factsLabel);
    factsColumn->addWidget(facts, 1);
    factsColumn->addWidget(new ShareScale);
    middle->addLayout(factsColumn, 5);

    auto* reviewColumn = new QVBoxLayout;
    auto* reviewLabel = new QLabel(QStringLiteral("À re&voir"));
    review = new QListWidget;
    review->setAccessibleName(QStringLiteral("À revoir"));
    review->setWordWrap(true);
    review->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reviewLabel->setBuddy(review);
    reviewColumn->addWidget(reviewLabel);
    reviewColumn->addWidget(review, 1);
    middle->addLayout(reviewColumn, 2);
    layout->addLayout(middle, 1);

    auto* chartLabel = new QLabel(QStringLiteral("Les &30 derniers jours"));
    chart = new DaysChart;
    chartLabel->setBuddy(chart);
    layout->addWidget(chartLabel);
    layout->addWidget(chart);
    return page;
}

QWidget* ParentsWindow::BuildPupils() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(
        QStringLiteral("Chaque joueur, sa semaine depuis lundi et les calculs qu'il y a manqués le plus souvent. "
                       "Entrée ou un double clic ouvre son bilan."));
    label->setWordWrap(true);
    layout->addWidget(label);
    pupils = new QTableWidget(0, 4);
    pupils->setAccessibleName(QStringLiteral("Tous les joueurs"));
    pupils->setHorizontalHeaderLabels({QStringLiteral("Joueur"), QStringLiteral("Problèmes cette semaine"),
                                       QStringLiteral("Justes du premier coup"), QStringLiteral("Les plus manqués")});
    pupils->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pupils->setSelectionBehavior(QAbstractItemView::SelectRows);
    pupils->setSelectionMode(QAbstractItemView::SingleSelection);
    pupils->verticalHeader()->hide();
    pupils->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pupils->horizontalHeader()->setStretchLastSection(true);
    // A pupil's line opens the pupil's own view.
    connect(pupils, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) {
        const QTableWidgetItem* name = pupils->item(item->row(), 0);
        if (!name) return;
        ChoosePlayer(name->text());
        tabs->setCurrentIndex(0);
    });
    layout->addWidget(pupils, 1);
    return page;
}

void ParentsWindow::ShowPupils() {
    pupils->setRowCount(0);
    if (!report) return;
    const QDate today = QDate::currentDate();
    std::vector<record::PupilLine> lines;
    try {
        lines = report->ClassView(record::StartOfWeek(today));
    } catch (const record::StoreError& error) {
        hooks.warn(windowTitle(), Unreadable(error));
        return;
    }
    pupils->setRowCount(int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const record::PupilLine& line = lines[i];
        QStringList missed;
        for (const record::MissedFact& m : line.mostMissed)
            missed << QStringLiteral("%1 (%2 erreur%3)")
                          .arg(FactText(m.operation, m.a, m.b))
                          .arg(m.missed)
                          .arg(Plural(m.missed));
        const QString cells[4] = {line.name, QString::number(line.problems),
                                  line.problems > 0 ? PercentText(line.ShareRight()) : QStringLiteral("–"),
                                  missed.isEmpty() ? QStringLiteral("–") : missed.join(QStringLiteral(", "))};
        for (int c = 0; c < 4; ++c) pupils->setItem(int(i), c, new QTableWidgetItem(cells[c]));
    }
}

void ParentsWindow::Refresh() {
    // A record that could not be opened (a server away) is tried again.
    if (!report) OpenRecord();
    const std::optional<record::Player> chosen = ChosenPlayer();
    players.clear();
    if (report) {
        try {
            players = report->Players();
        } catch (const record::StoreError& error) {
            hooks.warn(windowTitle(), Unreadable(error));
        }
    }
    const QSignalBlocker blocker(playerList);
    playerList->clear();
    for (const record::Player& player : players) playerList->addItem(player.name);
    noPlayer->setVisible(players.empty() && report);
    ShowNotes();
    // The view of every player reads the whole record: only while it is shown.
    if (tabs->currentIndex() == 2) ShowPupils();
    if (chosen)
        ChoosePlayer(chosen->name);
    else if (!players.empty())
        playerList->setCurrentRow(0);
    ShowPlayer();
}

std::optional<record::Player> ParentsWindow::ChosenPlayer() const {
    const int row = playerList->currentRow();
    if (row < 0 || row >= int(players.size())) return std::nullopt;
    return players[std::size_t(row)];
}

void ParentsWindow::ChoosePlayer(const QString& name) {
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].name == name) playerList->setCurrentRow(int(i));
}

void ParentsWindow::ShowNotes() {
    if (!report) return;
    QStringList lines;
    try {
        for (const record::RecordNote& note : report->Notes()) lines << NoteText(note);
    } catch (const record::StoreError&) {
    }
    notes->setText(Typeset(lines.join(QLatin1Char('\n'))));
    notes->setVisible(!lines.isEmpty());
}

void ParentsWindow::ShowPlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    for (QWidget* w : std::initializer_list<QWidget*>{renameButton, removeButton, playButton, menuButton})
        w->setEnabled(player.has_value());
    // Without a player, only the view of every player has something to show.
    for (int page = 0; page < 2; ++page) tabs->setTabEnabled(page, player.has_value());
    // Nothing can be done to players without a record; one opened later (F5) brings them back.
    playerList->parentWidget()->setEnabled(report != nullptr);
    if (!player) {
        menuButton->setChecked(false);
        shown.reset();
        return;
    }
    // The fields keep what the parent is typing until the player changes, or the player's
    // settings do (saved here, or by the settings dialog of the player's game).
    const bool another = !shown || shown->id != player->id;
    if (another || shown->settings != player->settings) FillSettings(player->settings);
    menuButton->setChecked(HasMenuEntry(applicationsFolder, player->name));
    if (another && player->settings.operation >= 0 && player->settings.operation <= 2) {
        const QSignalBlocker blocker(reportOperation);
        reportOperation->setCurrentIndex(player->settings.operation);
    }
    shown = player;
    ShowReport();
}

void ParentsWindow::ShowReport() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player || !report) return;
    const std::int32_t operation = reportOperation->currentIndex();
    try {
        const QDate today = QDate::currentDate();
        const record::Overview overview =
            report->OverviewOf(player->id, operation, today.addDays(1 - ChartDays), today);
        facts->Show(operation, overview.facts);
        review->clear();
        for (const ReviewItem& item : ToReview(overview.facts, ReviewLength))
            review->addItem(ReviewText(operation, item));
        if (review->count() == 0) review->addItem(QStringLiteral("Rien à revoir pour l'instant."));
        totals->setText(Typeset(TotalsText(overview.totals)));
        chart->Show(overview.days);
    } catch (const record::StoreError& error) {
        hooks.warn(windowTitle(), Unreadable(error));
    }
}

void ParentsWindow::FillSettings(const game::Settings& s) {
    for (int i = 0; i < 3; ++i) {
        operations[i]->setAutoExclusive(false);
        operations[i]->setChecked(s.operation == i);
        operations[i]->setAutoExclusive(true);
    }
    maxNumber->setText(Text(s.maxNumber));
    maxErrors->setText(Text(s.maxErrors));
    operationsToWin->setText(Text(s.operationsToWin));
    constantOn->setChecked(s.constantOn);
    constantValue->setText(Text(s.constantValue));
    clockOn->setChecked(s.clockOn);
    timeLimit->setText(Text(s.timeLimit));
    soundOn->setChecked(s.soundOn);
}

std::optional<game::Settings> ParentsWindow::ReadSettings(const game::Settings& from) {
    // Read as the game's settings dialog reads its fields: an empty field changes nothing, a
    // ticked box with an empty field is not ticked, and any 32-bit number is taken as it is.
    game::Settings s = from;
    try {
        for (int i = 0; i < 3; ++i)
            if (operations[i]->isChecked()) s.operation = i;
        const auto read = [](QLineEdit* edit, std::int32_t& value) {
            if (!edit->text().isEmpty()) value = game::ParseInteger(edit->text().toStdString());
        };
        read(maxNumber, s.maxNumber);
        read(maxErrors, s.maxErrors);
        read(operationsToWin, s.operationsToWin);
        s.constantOn = constantOn->isChecked() && !constantValue->text().isEmpty();
        if (s.constantOn) read(constantValue, s.constantValue);
        s.clockOn = clockOn->isChecked() && !timeLimit->text().isEmpty();
        if (s.clockOn) read(timeLimit, s.timeLimit);
        s.soundOn = soundOn->isChecked();
    } catch (const game::ConversionError& error) {
        hooks.warn(windowTitle(), Sentence(QString::fromUtf8(error.what())));
        return std::nullopt;
    }
    return s;
}

bool ParentsWindow::Change(const QString& what, const std::function<void()>& change) {
    if (!report) return false;
    try {
        change();
        return true;
    } catch (const record::NameTaken& taken) {
        hooks.warn(windowTitle(), Sentence(QString::fromUtf8(taken.what())));
    } catch (const record::StoreError& error) {
        hooks.warn(windowTitle(),
                   QStringLiteral("%1 : le bilan ne peut pas être modifié (%2).").arg(what, error.what()));
    }
    return false;
}

std::optional<QString> ParentsWindow::AskName(const QString& caption, const QString& question, const QString& start) {
    // A name the rule refuses is said, and asked again from what was typed.
    std::optional<QString> name = hooks.askName(caption, question, start);
    while (name) {
        const std::optional<QString> problem = record::NameProblem(*name);
        if (!problem) return record::KeptName(*name);
        hooks.warn(windowTitle(), Sentence(*problem));
        name = hooks.askName(caption, question, *name);
    }
    return std::nullopt;
}

void ParentsWindow::AddPlayer() {
    const std::optional<QString> name =
        AskName(QStringLiteral("Nouveau joueur"), QStringLiteral("Nom du joueur :"), {});
    if (!name) return;
    if (Change(QStringLiteral("Ajouter un joueur"),
               [&] { record::Roster(*store).AddPlayer(*name, game::Settings{}, Now()); })) {
        Refresh();
        ChoosePlayer(*name);
        tabs->setCurrentIndex(1);
    }
}

void ParentsWindow::RenamePlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    const std::optional<QString> name =
        AskName(QStringLiteral("Renommer"), QStringLiteral("Nouveau nom de « %1 » :").arg(player->name), player->name);
    if (!name || *name == player->name) return;
    if (Change(QStringLiteral("Renommer"), [&] { record::Roster(*store).RenamePlayer(player->id, *name); })) {
        // The player's own menu entry follows the new name.
        if (HasMenuEntry(applicationsFolder, player->name)) {
            RemoveMenuEntry(applicationsFolder, player->name);
            if (const std::optional<QString> problem = WriteMenuEntry(applicationsFolder, *name, gameProgram))
                hooks.warn(windowTitle(), Sentence(*problem));
        }
        Refresh();
        ChoosePlayer(*name);
    }
}

void ParentsWindow::RemovePlayer() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.confirm(QStringLiteral("Supprimer un joueur"),
                       QStringLiteral("Supprimer « %1 » ? Son bilan, toutes ses parties et ses réponses, sera effacé "
                                      "aussi, et son entrée de menu retirée.")
                           .arg(player->name)))
        return;
    if (Change(QStringLiteral("Supprimer un joueur"), [&] { record::Roster(*store).RemovePlayer(player->id); })) {
        RemoveMenuEntry(applicationsFolder, player->name);
        playerList->setCurrentRow(-1);
        Refresh();
    }
}

void ParentsWindow::SaveSettings() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    const std::optional<game::Settings> settings = ReadSettings(player->settings);
    if (!settings) return;
    if (Change(QStringLiteral("Enregistrer les réglages"), [&] { store->SaveSettings(player->id, *settings); }))
        Refresh();
}

void ParentsWindow::Play() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.start(gameProgram, {QStringLiteral("--joueur=") + player->name}))
        hooks.warn(windowTitle(), QStringLiteral("Le jeu (%1) ne peut pas être lancé.").arg(gameProgram));
}

void ParentsWindow::ToggleMenuEntry() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (HasMenuEntry(applicationsFolder, player->name)) {
        RemoveMenuEntry(applicationsFolder, player->name);
    } else if (const std::optional<QString> problem = WriteMenuEntry(applicationsFolder, player->name, gameProgram)) {
        hooks.warn(windowTitle(), Sentence(*problem));
    }
    menuButton->setChecked(HasMenuEntry(applicationsFolder, player->name));
}

void ParentsWindow::Export() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    const std::optional<QString> file = hooks.askExportFile(QStringLiteral("bilan-%1.csv").arg(player->name));
    if (!file) return;
    const std::optional<QString> problem =
        server ? ExportFrom(*store, *file, player->name) : ExportRecord(recordFile, *file, player->name);
    if (problem) hooks.warn(windowTitle(), Sentence(*problem));
}

void ParentsWindow::EraseRecord() {
    const std::optional<record::Player> player = ChosenPlayer();
    if (!player) return;
    if (!hooks.confirm(QStringLiteral("Effacer le bilan"),
                       QStringLiteral("Effacer tout le bilan de « %1 » ? Ses parties et ses réponses seront perdues ; "
                                      "le joueur et ses réglages restent.")
                           .arg(player->name)))
        return;
    if (Change(QStringLiteral("Effacer le bilan"), [&] { record::Roster(*store).EraseRecord(player->id); })) Refresh();
}

}  // namespace parents
