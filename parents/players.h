#pragma once
// The players panel: the players of this account in the order a French reader expects (accents,
// case and numbers as a person reads them: "Élodie" before "Zoé", "Joueur 2" before "Joueur 10"),
// the chosen one, and the buttons of the commands on players. It changes nothing itself: each
// button is a signal for the window.

#include "record/store.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace parents {

class PlayersPanel : public QWidget {
    Q_OBJECT

public:
    explicit PlayersPanel(QWidget* parent = nullptr);

    // Shows `players`, choosing the one called `chosen` if it is there, else the first (none
    // when there is no player), without emitting chosenChanged.
    void Show(std::vector<record::Player> players, const std::optional<QString>& chosen);
    // The player chosen in the list, if any.
    std::optional<record::Player> Chosen() const;
    // Chooses the player of that name, if there is one, as the parent would (chosenChanged).
    void Choose(const QString& name);
    // Whether the chosen player has a menu entry, as "Dans le menu" shows it.
    void SetMenuEntry(bool on);
    // Without a record nothing can be done to players; the commands on one player need one chosen.
    void SetRecordOpen(bool open);

signals:
    void chosenChanged();
    void addRequested();
    void renameRequested();
    void removeRequested();
    void playRequested();
    void menuEntryToggled();

private:
    void UpdateButtons();

    std::vector<record::Player> players;
    bool recordOpen = false;
    QListWidget* list = nullptr;
    QLabel* noPlayer = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* menuButton = nullptr;
};

}  // namespace parents
