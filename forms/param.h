#pragma once
// The settings dialog "Paramètres du jeu": the operation, the largest number, the errors
// allowed, the answers that win, an optional fixed first operand and the optional countdown.
// Opened modally with the main window hidden; "OK" stores what the controls hold and brings the
// main window back, which starts a new game under the new settings. The controls are never
// filled from the game: they keep what the player left in them, or a player's settings put in
// them at start-up.

#include "game/events.h"
#include "platform/core/form.h"

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm3 : public platform::Form {
    Q_OBJECT
public:
    TForm3();

    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QRadioButton* RadioButton1;  // "addition"
    QRadioButton* RadioButton2;  // "soustraction"
    QRadioButton* RadioButton3;  // "multiplication"
    QCheckBox* CheckBox1;        // "horloge"
    QLabel* Label3;
    QLineEdit* Edit3;      // time limit
    QCheckBox* CheckBox3;  // "opération par un nombre constant"
    QLineEdit* Edit6;      // the constant first operand
    QLabel* Label1;
    QLineEdit* Edit1;  // largest number
    QLabel* Label2;
    QLineEdit* Edit4;  // errors allowed
    QLabel* Label4;
    QLineEdit* Edit5;  // correct answers that win
    QFrame* Panel1;
    QPushButton* Button1;  // "OK"

    // Stores the settings, step by step; a text that is not a number stops it at that edit
    // with the conversion error, the dialog staying open. Then ends the dialog and shows the
    // main window.
    void Button1Click();

    // Fills the controls with these settings, as a parent would.
    void ShowSettings(const game::Settings& settings);
    // "OK"'s storing of the settings, without its closing: the conversion error stops it at an
    // edit that does not hold a number.
    void ApplySettings();

protected:
    // The close box applies nothing but still brings the main window back.
    void closeEvent(QCloseEvent* event) override;
    // The letter of an operation with Alt chooses it, then takes the focus there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the selected radio button is a tab stop; with none selected Tab skips all three.
    void UpdateRadioTabStops();

    QButtonGroup* operations;
};

extern TForm3* Form3;
