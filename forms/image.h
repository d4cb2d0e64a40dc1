#pragma once
// The picture chooser "Chargement image": one edit for the name of the reward picture. A
// double-click opens the open-file dialog and puts the chosen name into the edit; the name
// becomes the reward picture when the focus moves from the edit to another control of the
// chooser. Not modal: the main window stays usable beside it.

#include "platform/core/form.h"
#include "platform/widgets/opendialog.h"

class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm6 : public platform::Form {
    Q_OBJECT
public:
    TForm6();

    QLabel* Label1;
    QLineEdit* Edit1;
    QFrame* Panel1;
    QPushButton* Button1;  // "OK"
    platform::OpenDialog OpenDialog1;

    // Runs the open-file dialog and puts its FileName into the edit, accepted or not.
    void Edit1DblClick();
    // The focus moved from the edit to another control of the chooser: the edit's text,
    // unchecked, becomes the reward picture.
    void Edit1Exit();
    // Hides the chooser and brings the main window back, which starts a new game.
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm6* Form6;
