#pragma once
// The parents' code in Espace parents: the question asked at opening, before anything of the
// record shows, and the part of "Réglages" that chooses, changes or removes the code. Each
// code is typed in a masked line that takes digits only; what a try gave is said in the dialog
// and given to a screen reader as the line's description. The code keeps a child out of
// Espace parents; it is not a password of the record (see record/parentscode.h).

#include "record/parentscode.h"

#include <QDialog>
#include <QGroupBox>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace record {
class Store;
}

namespace parents {

// Asks the parents' code when one is set: true once the right code is typed, or at once when
// no code is set (or on a school's server); false when the parent gives up, or when the code
// cannot be read from the record (said in a box over `parent`): the window then shows nothing
// of the record. `clock` tells the time of the tries (the system's when empty).
bool AskParentsCode(QWidget* parent, record::Store& store, record::ParentsCode::Clock clock = {});

// The question: "Code parents", what the last try gave, "Entrer" and "Annuler". Accepted once
// the right code is typed; a code of the wrong length is said and not counted as a try. After
// too many wrong tries it counts the wait down each second.
class CodeDialog : public QDialog {
    Q_OBJECT

public:
    CodeDialog(record::ParentsCode& code, record::ParentsCode::Clock clock, QWidget* parent = nullptr);

    // Tries the code typed.
    void accept() override;

private:
    void Say(const QString& message);
    void CountDown();

    record::ParentsCode& code;
    record::ParentsCode::Clock clock;
    QLineEdit* edit = nullptr;
    QLabel* message = nullptr;
    QTimer* countdown = nullptr;
    // When the wait after too many wrong tries ends, on `clock`.
    game::Milliseconds waitEnds = 0;
};

// A new code, typed twice in masked lines of digits: accepted once both hold the same code of 4
// to 8 digits, which Code() then gives.
class NewCodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewCodeDialog(QWidget* parent = nullptr);

    QString Code() const;
    void accept() override;

private:
    QLineEdit* first = nullptr;
    QLineEdit* again = nullptr;
    QLabel* message = nullptr;
};

// "Code parents" for the settings page: whether a code guards Espace parents, what it is (and
// is not) for, and "Définir un code parents…" (or "Modifier…") and "Enlever…". Each change is
// written to the record at once. On a school's server it only says that there is no code there.
class CodeSettings : public QGroupBox {
    Q_OBJECT

public:
    struct Hooks {
        // A new code (none when cancelled): NewCodeDialog by default.
        std::function<std::optional<QString>()> askNewCode;
        // Yes or no to a question, with its caption.
        std::function<bool(const QString&, const QString&)> confirm;
        // Something gone wrong, said to the parent, with its caption.
        std::function<void(const QString&, const QString&)> warn;
    };

    explicit CodeSettings(QWidget* parent = nullptr);

    Hooks hooks;

    // The record whose code is shown, or none (no record open: nothing to change). The store
    // must outlive its use here, or be replaced first.
    void SetStore(record::Store* store);
    // Reads again whether a code is set.
    void Refresh();

private:
    void Choose();
    void Remove();

    record::Store* store = nullptr;
    QLabel* state = nullptr;
    QLabel* what = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* removeButton = nullptr;
};

}  // namespace parents
