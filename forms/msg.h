#pragma once
// The play-again dialog, opened modally at the end of every game: "OUI" starts the next game,
// "NON" ends the program.

#include "platform/core/form.h"

class QLabel;
class QPushButton;

class TForm2 : public platform::Form {
    Q_OBJECT
public:
    TForm2();

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

    // Names the question after the end of the game it follows, so that a screen reader says
    // both together: "Gagné !", then the question itself.
    void NameAfter(bool won);
};

extern TForm2* Form2;
