#pragma once
// The settings page: the chosen player's settings for the next game, under the names the game's
// own settings dialog gives them, each with its unit and meaning beside it, and read as that
// dialog reads its fields; then what only Espace parents sets: division, the practice
// ("Entraînement"), its seuil, and the lock on the game's dialog ("Réglages verrouillés").
// Saving is the window's: the page only asks for it (saveRequested). Below them, apart from the
// player's, the account's parents' code (CodeSettings).

#include "game/events.h"

#include <QString>
#include <QWidget>

#include <variant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace parents {

class CodeSettings;

class SettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // Shows `settings` in the fields, replacing whatever was typed.
    void Fill(const game::Settings& settings);
    // The fields as the game's settings dialog applies them to `from`: an empty field changes
    // nothing, a ticked box with an empty field is not ticked, and any 32-bit number is taken as
    // it is; no operation chosen keeps the operation, no seuil chosen the seuil. Or the sentence
    // (French) that says which text is no number, or what Espace parents refuses of the result
    // (SettingsProblem: a division with no divisor).
    std::variant<game::Settings, QString> Read(const game::Settings& from) const;

    // "Code parents", for the whole account rather than the player shown.
    CodeSettings* CodeGroup() const { return codeGroup; }

signals:
    void saveRequested();

private:
    // By the operation's code: addition, subtraction, multiplication, division.
    QRadioButton* operations[4] = {};
    QLineEdit* maxNumber = nullptr;
    QLineEdit* maxErrors = nullptr;
    QLineEdit* operationsToWin = nullptr;
    QCheckBox* constantOn = nullptr;
    QLineEdit* constantValue = nullptr;
    QCheckBox* clockOn = nullptr;
    QLineEdit* timeLimit = nullptr;
    QCheckBox* soundOn = nullptr;
    QComboBox* practice = nullptr;
    QComboBox* threshold = nullptr;
    QCheckBox* locked = nullptr;
    CodeSettings* codeGroup = nullptr;
};

}  // namespace parents
