/*
 * Builds a disposable game for each test and reads answers and pictures back from its widgets.
 * SetUp fills a temporary folder, makes it the current directory, resets the game state and
 * creates the application; a test then calls Start to get the windows. TearDown undoes this in
 * reverse, so the windows go before the application they were created with.
 */
#include "forms_fixture.h"

#include "app/units.h"
#include "forms/windows.h"
#include "platform/core/timer.h"
#include "platform/pictures/picture.h"
#include "platform/widgets/picturebox.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>

QRgb FrameColour(int number) {
    // Hue steps by 37 degrees modulo 360: frame 1 gets 37, frame 10 gets 10, frame 100 gets 100.
    // As 37 and 360 share no factor, the frames written here all differ in hue.
    return QColor::fromHsv((number * 37) % 360, 200, 220).rgb();
}

namespace {

void WriteBmp(const QString& name, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    // A failed assertion leaves only this helper, so the caller's loop carries on with the next
    // file.
    ASSERT_TRUE(image.save(name, "BMP")) << name.toStdString();
}

}  // namespace

void WriteWav(const QString& name, double seconds) {
    WavShape shape;
    shape.frequency = 8000;
    WriteFile(name, Wav(Tone(seconds, 8000), shape));
}

void WriteRunFolder(const QString& folder) {
    // QImage::save creates no directories, so this must come first.
    QDir(folder).mkpath(QStringLiteral("bitmap"));
    const QString bitmap = folder + QStringLiteral("/bitmap/");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104})
        WriteBmp(bitmap + QStringLiteral("vostrel%1.bmp").arg(n), {40, 50}, FrameColour(n));
    WriteBmp(bitmap + QStringLiteral("btn1.bmp"), {30, 30}, Qt::green);
    WriteBmp(bitmap + QStringLiteral("btn2.bmp"), {30, 30}, QColor(255, 128, 0));
    QImage wolf(60, 40, QImage::Format_RGB888);
    wolf.fill(Qt::darkBlue);
    WriteFile(bitmap + QStringLiteral("wolf.jpg"), EncodeJpeg(wolf));
    for (const char* cue : {"cais", "bag", "nucl", "vais"})
        WriteWav(bitmap + QString::fromLatin1(cue) + QStringLiteral(".wav"), 0.05);
}

void GameWindows::SetUp() {
    ASSERT_TRUE(folder.isValid());
    WriteRunFolder(folder.path());
    // Must be read before setCurrent replaces it; TearDown goes back to it.
    previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    game::ResetProcessState();
    app::InitializeUnits();
    app = std::make_unique<platform::Application>(QStringLiteral("vostrel"));
}

void GameWindows::Start() {
    forms::CreateWindows(*app);
    Form1->Show();
}

void GameWindows::TearDown() {
    // A test that took time into its own hands gives it back, even when it stopped early.
    platform::Timer::SetSimulatedTime(false);
    RunPending();
    while (OpenErrorBox()) TakeErrorBox();
    forms::DestroyWindows();
    app.reset();
    QDir::setCurrent(previousFolder);
}

QString RightAnswer() {
    // The operands come from the text on screen, so the answer fits what the player sees.
    const std::int32_t a = game::ParseInteger(Form1->Edit1->text().toStdString());
    const std::int32_t b = game::ParseInteger(Form1->edit2->text().toStdString());
    switch (game::Operation) {
    case game::Subtraction:
        return QString::number(game::WrapSub(a, b));
    case game::Multiplication:
        return QString::number(game::WrapMul(a, b));
    case game::Division:
        // A zero divisor gives 0; otherwise the quotient is truncated, so 7 and 2 give 3.
        return QString::number(b == 0 ? 0 : a / b);
    default:
        return QString::number(game::WrapAdd(a, b));
    }
}

QString WrongAnswer() {
    return QString::number(game::WrapAdd(RightAnswer().toInt(), 1));
}

void GameWindows::Answer(const QString& text) {
    Form1->edit3->setFocus();
    // Keys arrive one by one, so the edit's own key handling runs, as setText would not allow.
    QTest::keyClicks(Form1->edit3, text);
    QTest::keyClick(Form1->edit3, Qt::Key_Return);
}

void GameWindows::RemoveFile(const QString& name) {
    ASSERT_TRUE(QFile::remove(folder.filePath(name))) << name.toStdString();
}

QRgb GameWindows::ShownFrameColour() const {
    return Form1->Image1->grab().toImage().pixel(2, 2);
}
