#pragma once
// "Espace parents": the players of this account and their settings, and what the chosen player
// practised, operation by operation. This window is the composition root of its pages
// (pages.h): it opens the record (setting a damaged file aside), reads it again on every
// refresh, shows the notes on the record, and runs every change the pages ask for, writing it
// to the record at once. When a parents' code guards the record, it is asked before anything of
// the record is read (parents/codedialog.h). What it asks or tells a parent goes through
// replaceable hooks, which tests answer; what it has done is said on its status line and to a
// screen reader.

#include "pages.h"

#include "record/config.h"
#include "record/figures.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QLabel;
class QTabWidget;

namespace parents {

class ClassPage;
class PlayersPanel;
class ReportPage;
class SettingsPage;
class StatusLine;

class ParentsWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Hooks {
        // A name typed by the parent (none when cancelled), with the caption, the question and
        // the text to start from.
        std::function<std::optional<QString>(const QString&, const QString&, const QString&)> askName;
        // Yes or no to a question.
        std::function<bool(const QString&, const QString&)> confirm;
        // Something gone wrong, said to the parent.
        std::function<void(const QString&, const QString&)> warn;
        // The file to export to (none when cancelled), starting from a suggested name.
        std::function<std::optional<QString>(const QString&)> askExportFile;
        // Starts a program with its arguments, detached from this one.
        std::function<bool(const QString&, const QStringList&)> start;
        // Opens the help file at the topic of Espace parents.
        std::function<void(const QString& helpFile, const QString& topic)> showHelp;
        // A new parents' code (none when cancelled), typed twice.
        std::function<std::optional<QString>()> askNewCode;
    };

    // The help file's topic about this window.
    static const QString HelpTopic;

    // The record in `recordFile`, or on the school's `server` when there is one; the game at
    // `gameProgram`, the players' menu entries in `applicationsFolder`.
    ParentsWindow(const QString& recordFile, const QString& gameProgram, const QString& applicationsFolder,
                  const std::optional<record::ServerAddress>& server = std::nullopt, QWidget* parent = nullptr);
    ~ParentsWindow() override;

    Hooks hooks;
    // The game's help file, which has a topic for this window: beside this program in a build,
    // in the game's data folder once installed.
    QString helpFile;

    // Reads the record again: players, notes and the chosen player's figures. What cannot be
    // read is said in the notes above the pages, never in a box: a refresh runs on every
    // activation of the window, and a box's closing activates it again.
    void Refresh();
    // The player chosen in the list, if any.
    std::optional<record::Player> ChosenPlayer() const;
    // Whether the parent gave up on the parents' code asked at opening: then nothing of the
    // record was read, and the program leaves.
    bool Refused() const { return refused; }
    // The page shown.
    Page CurrentPage() const;
    void ShowPage(Page page);

protected:
    void changeEvent(QEvent* event) override;
    // Offers to keep the settings typed and not saved before the window closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void OpenRecord(record::Damage damage = record::Damage::Unknown);
    // Every page of the file read by a thread of its own once the window shows (a large record
    // takes a while); a damaged file is then kept aside and a new one begun.
    void CheckLater();
    void ShowNotes();
    void ShowPlayer();
    void ShowReport();
    void ShowClass();
    // Says what was done, on the status line and to a screen reader.
    void Say(const QString& message);

    // A name for a player, asked until the name rule takes it or the parent cancels.
    std::optional<QString> AskName(const QString& caption, const QString& question, const QString& start);
    void AddPlayer();
    void RenamePlayer();
    void RemovePlayer();
    void SaveSettings();
    // Keeps the settings typed for `player`; false, said to the parent, when they cannot be.
    bool SaveSettingsOf(const record::Player& player);
    // Before the fields of the player shown are replaced: when what is typed differs from the
    // player's settings, asks whether to keep it, and keeps it on "Oui".
    void OfferToSave();
    void Play();
    void ToggleMenuEntry();
    void Export();
    void EraseRecord();

    // Runs a change of the record, telling the parent when it fails; false then.
    bool Change(const QString& what, const char* doing, const std::function<void()>& change);

    const QString recordFile;
    const QString gameProgram;
    const QString applicationsFolder;
    const std::optional<record::ServerAddress> server;
    std::unique_ptr<record::Store> store;
    std::unique_ptr<record::Figures> report;
    std::thread checker;
    // The player whose settings and figures are shown.
    std::optional<record::Player> shown;
    // What could not be opened or read at the last refresh, said above the notes.
    QStringList problems;
    // What the school's verifier found when the server could not be opened, kept until it opens:
    // the same lines as "vostrel-parents --verifier", checked once rather than at each refresh.
    QStringList serverDiagnosis;
    bool refused = false;

    QLabel* notes = nullptr;
    StatusLine* status = nullptr;
    PlayersPanel* players = nullptr;
    QTabWidget* tabs = nullptr;
    ReportPage* reportPage = nullptr;
    SettingsPage* settingsPage = nullptr;
    ClassPage* classPage = nullptr;
    // Each page's tab, by page.
    QWidget* tabOf[3] = {};
};

}  // namespace parents
