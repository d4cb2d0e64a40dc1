#pragma once
// "Espace parents": the players of this account and their settings, and what the chosen player
// practised, operation by operation. Every change is written to the record at once; what the
// window asks or tells a parent goes through replaceable hooks, which tests answer.

#include "record/config.h"
#include "record/figures.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace parents {

class DaysChart;
class FactGrid;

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
    };

    // The record in `recordFile`, or on the school's `server` when there is one; the game at
    // `gameProgram`, the players' menu entries in `applicationsFolder`.
    ParentsWindow(const QString& recordFile, const QString& gameProgram, const QString& applicationsFolder,
                  const std::optional<record::ServerAddress>& server = std::nullopt, QWidget* parent = nullptr);
    ~ParentsWindow() override;

    Hooks hooks;

    // Reads the record again: players, notes and the chosen player's figures.
    void Refresh();
    // The player chosen in the list, if any.
    std::optional<record::Player> ChosenPlayer() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void OpenRecord();
    void BuildPlayers(QWidget* side);
    QWidget* BuildSettings();
    QWidget* BuildReport();
    QWidget* BuildPupils();
    void ShowPupils();
    void ShowNotes();
    void ShowPlayer();
    void ShowReport();
    void FillSettings(const game::Settings& settings);
    std::optional<game::Settings> ReadSettings(const game::Settings& from);
    void ChoosePlayer(const QString& name);

    // A name for a player, asked until the name rule takes it or the parent cancels.
    std::optional<QString> AskName(const QString& caption, const QString& question, const QString& start);
    void AddPlayer();
    void RenamePlayer();
    void RemovePlayer();
    void SaveSettings();
    void Play();
    void ToggleMenuEntry();
    void Export();
    void EraseRecord();

    // Runs a change of the record, telling the parent when it fails; false then.
    bool Change(const QString& what, const std::function<void()>& change);

    const QString recordFile;
    const QString gameProgram;
    const QString applicationsFolder;
    const std::optional<record::ServerAddress> server;
    std::unique_ptr<record::Store> store;
    std::unique_ptr<record::Figures> report;
    std::vector<record::Player> players;
    // The player whose settings and figures are shown.
    std::optional<record::Player> shown;

    QLabel* notes = nullptr;
    QListWidget* playerList = nullptr;
    QLabel* noPlayer = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* menuButton = nullptr;
    QTabWidget* tabs = nullptr;

    QRadioButton* operations[3] = {};
    QLineEdit* maxNumber = nullptr;
    QLineEdit* maxErrors = nullptr;
    QLineEdit* operationsToWin = nullptr;
    QCheckBox* constantOn = nullptr;
    QLineEdit* constantValue = nullptr;
    QCheckBox* clockOn = nullptr;
    QLineEdit* timeLimit = nullptr;
    QCheckBox* soundOn = nullptr;
    QPushButton* saveButton = nullptr;

    QComboBox* reportOperation = nullptr;
    QLabel* totals = nullptr;
    FactGrid* facts = nullptr;
    QListWidget* review = nullptr;
    DaysChart* chart = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* eraseButton = nullptr;

    QTableWidget* pupils = nullptr;
};

}  // namespace parents
