/*
 * Keeps the list widget and the vector `players` in the same order, so that a row number is an
 * index into both. Show fills the two together, and Chosen turns the current row back into a
 * player. The state of the buttons is worked out from that choice and from recordOpen, in
 * UpdateButtons, which the functions that alter either one must reach.
 */
#include "players.h"

#include "words.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace parents {

namespace {

// A line of the list with room above and below its name: the accent of a capital ("Élodie")
// rises above the font's ascent, and a line only as high as the font cuts it off.
class RoomyLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Half the font's height is added to the usual line: with a font 20 pixels high, 10 more. The
    // width is left alone.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), size.height() + option.fontMetrics.height() / 2};
    }
};

}  // namespace

PlayersPanel::PlayersPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(words::PlayersLabel);
    list = new QListWidget;
    list->setAccessibleName(words::PlayersName);
    // The view does not take ownership of its delegate; having the list as parent is what deletes
    // it.
    list->setItemDelegate(new RoomyLines(list));
    label->setBuddy(list);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    noPlayer = new QLabel(words::Typeset(words::NoPlayer));
    noPlayer->setWordWrap(true);
    noPlayer->hide();
    layout->addWidget(noPlayer);
    // The buttons are brought up to date before the signal goes out, so a listener finds them
    // matching the new choice.
    connect(list, &QListWidget::currentRowChanged, this, [this] {
        UpdateButtons();
        emit chosenChanged();
    });

    // Each call appends its button to the layout, so the order of the calls below is the order on
    // screen.
    const auto button = [&](const QString& text, void (PlayersPanel::*signal)()) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, signal);
        layout->addWidget(b);
        return b;
    };
    addButton = button(words::AddButton, &PlayersPanel::addRequested);
    renameButton = button(words::RenameButton, &PlayersPanel::renameRequested);
    removeButton = button(words::RemoveButton, &PlayersPanel::removeRequested);
    playButton = button(words::PlayButton, &PlayersPanel::playRequested);
    menuButton = button(words::MenuButton, &PlayersPanel::menuEntryToggled);
    // A click flips the check before menuEntryToggled is emitted. SetMenuEntry then sets it
    // without emitting that signal again, since setChecked does not emit clicked.
    menuButton->setCheckable(true);
    UpdateButtons();
}

void PlayersPanel::Show(std::vector<record::Player> shown, const std::optional<QString>& chosen) {
    // Stable, so names that compare as equal keep the order they were given in.
    std::stable_sort(shown.begin(), shown.end(), [](const record::Player& x, const record::Player& y) {
        return words::ReadsBefore(x.name, y.name);
    });
    players = std::move(shown);
    {
        // clear() and setCurrentRow() would otherwise emit chosenChanged while the list is half
        // filled. As the blocked signal also skips UpdateButtons, it is called by hand below.
        const QSignalBlocker blocker(list);
        list->clear();
        // Row -1 means no choice. With three players and `chosen` at index 2 the row becomes 2; if
        // the name is not found it stays 0.
        int row = players.empty() ? -1 : 0;
        for (std::size_t i = 0; i < players.size(); ++i) {
            list->addItem(players[i].name);
            if (chosen && players[i].name == *chosen) row = int(i);
        }
        list->setCurrentRow(row);
    }
    noPlayer->setVisible(players.empty() && recordOpen);
    UpdateButtons();
}

// Returns a copy, which stays valid after the next Show replaces the vector.
std::optional<record::Player> PlayersPanel::Chosen() const {
    const int row = list->currentRow();
    if (row < 0 || row >= int(players.size())) return std::nullopt;
    return players[std::size_t(row)];
}

// An unknown name leaves the choice as it was, and choosing the current row again emits nothing.
void PlayersPanel::Choose(const QString& name) {
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].name == name) list->setCurrentRow(int(i));
}

void PlayersPanel::SetMenuEntry(bool on) {
    menuButton->setChecked(on);
}

void PlayersPanel::SetRecordOpen(bool open) {
    recordOpen = open;
    // An empty list says "no player" only when a record is open; without one, nothing is known of
    // the players.
    noPlayer->setVisible(players.empty() && recordOpen);
    UpdateButtons();
}

void PlayersPanel::UpdateButtons() {
    const bool one = Chosen().has_value();
    list->setEnabled(recordOpen);
    addButton->setEnabled(recordOpen);
    for (QPushButton* b : {renameButton, removeButton, playButton, menuButton}) b->setEnabled(recordOpen && one);
    // The check tells of the chosen player, so it must not outlast the choice.
    if (!one) menuButton->setChecked(false);
}

}  // namespace parents
