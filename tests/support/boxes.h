#pragma once
// The windows the game opens that are not its own forms: the error box and the file dialog.

#include "printing.h"

#include <QString>

class QFileDialog;
class QMessageBox;

// The error box now open, if any.
QMessageBox* OpenErrorBox();
// How many error boxes are open (the game never shows more than one).
int OpenErrorBoxes();
// The text of the open error box, which is then closed with "OK"; "" if none is open.
QString TakeErrorBox();
// The open-file dialog now open, if any.
QFileDialog* OpenFileDialog();
