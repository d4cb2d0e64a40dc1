#pragma once
// The game's real windows, created in their order by a real application object, in a run
// folder of their own that holds small pictures and sounds made here, so a test sees exactly
// the files it wants (and can take one away).

#include "forms/bravo.h"
#include "forms/msg.h"
#include "forms/vostrel.h"

#include "game/rules.h"
#include "platform/core/application.h"

#include "boxes.h"
#include "events.h"
#include "files.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The colour of each frame file made for the tests, so a test can tell which frame is shown.
QRgb FrameColour(int number);

// Writes a 16-bit mono WAV of a soft tone lasting the given time.
void WriteWav(const QString& name, double seconds);
// Writes the game's data files into folder/bitmap: frames, glyphs, the reward picture, cues.
void WriteRunFolder(const QString& folder);

// The answer to the problem on screen in the main window, and one that is not (the right
// one plus 1).
QString RightAnswer();
QString WrongAnswer();

class GameWindows : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the windows in their order and runs the start of the message loop: the main
    // window is shown and the first game starts.
    void Start();
    // Types text into the answer entry and presses Enter, through the real widgets.
    void Answer(const QString& text);
    void RemoveFile(const QString& name);  // e.g. "bitmap/btn2.bmp"
    // The colour at the top-left of the main picture area.
    QRgb ShownFrameColour() const;

    QTemporaryDir folder;
    QString previousFolder;
    std::unique_ptr<platform::Application> app;
    std::vector<QString> errors;  // error box texts seen by AutoCloseErrors
};
