#pragma once
// The about box "A propos": who made the game, when it was last updated and where to find
// help, beside the maker's logo. Opened modally with the clock paused; leaving it, by "OK" or
// by the close box, lets the clock run on, and the game goes on where it was.

#include "platform/core/form.h"

class QCloseEvent;
class QFrame;
class QLabel;
class QPushButton;

namespace platform {
class PictureBox;
}  // namespace platform

class TForm7 : public platform::Form {
    Q_OBJECT
public:
    TForm7();

    QLabel* Label1;  // "Auteur"
    QLabel* Label2;  // "Date de dernière mise à jour"
    QLabel* Label3;  // "Contact"
    QLabel* Label4;  // the maker's name
    QLabel* Label5;  // the date
    QLabel* Label6;  // where to get in touch
    platform::PictureBox* Image1;
    QFrame* Panel1;
    QPushButton* Button1;  // "OK", the only control that takes the focus

    // Lets the clock run again and ends the box.
    void Button1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TForm7* Form7;
