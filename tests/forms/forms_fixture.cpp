#include "forms_fixture.h"

#include "forms/windows.h"
#include "platform/pictures/picture.h"
#include "platform/widgets/picturebox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>

QRgb FrameColour(int number) {
    return QColor::fromHsv((number * 37) % 360, 200, 220).rgb();
}

namespace {

void WriteBmp(const QString& name, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    ASSERT_TRUE(image.save(name, "BMP")) << name.toStdString();
}

void Put16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void WriteWav(const QString& name, double seconds) {
    const int rate = 8000;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    QByteArray data;
    for (std::uint32_t i = 0; i < samples; ++i)
        Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.3))));
    QByteArray wav("RIFF");
    Put32(wav, 36 + static_cast<std::uint32_t>(data.size()));
    wav.append("WAVEfmt ");
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 1);
    Put32(wav, rate);
    Put32(wav, rate * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav.append("data");
    Put32(wav, static_cast<std::uint32_t>(data.size()));
    wav.append(data);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
}

void WriteRunFolder(const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("bitmap"));
    const QString bitmap = folder + QStringLiteral("/bitmap/");
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104})
        WriteBmp(bitmap + QStringLiteral("vostrel%1.bmp").arg(n), {40, 50}, FrameColour(n));
    WriteBmp(bitmap + QStringLiteral("btn1.bmp"), {30, 30}, Qt::green);
    WriteBmp(bitmap + QStringLiteral("btn2.bmp"), {30, 30}, QColor(255, 128, 0));
    QImage wolf(60, 40, QImage::Format_RGB888);
    wolf.fill(Qt::darkBlue);
    ASSERT_TRUE(wolf.save(bitmap + QStringLiteral("wolf.jpg"), "JPG"));
    for (const char* cue : {"cais", "bag", "nucl", "vais"})
        WriteWav(bitmap + QString::fromLatin1(cue) + QStringLiteral(".wav"), 0.05);
}

void Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Later(int ms, std::function<void()> f) {
    QTimer::singleShot(ms, qApp, std::move(f));
}

void When(std::function<bool()> condition, std::function<void()> action, int ms) {
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, clock, ms, condition = std::move(condition),
                                                    action = std::move(action)] {
        const bool ready = condition();
        if (!ready && clock->elapsed() < ms) return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (ready) action();
    });
    poll->start(5);
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QMessageBox* OpenErrorBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

QString TakeErrorBox() {
    QMessageBox* box = OpenErrorBox();
    if (!box) return {};
    const QString text = box->text();
    box->accept();
    return text;
}

void GameWindows::SetUp() {
    ASSERT_TRUE(folder.isValid());
    WriteRunFolder(folder.path());
    previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    game::ResetProcessState();
    forms::InitializeUnits();
    app = std::make_unique<platform::Application>(QStringLiteral("vostrel"));
}

void GameWindows::Start() {
    forms::CreateWindows(*app);
    Form1->Show();
}

void GameWindows::TearDown() {
    Spin(20);
    while (OpenErrorBox()) TakeErrorBox();
    forms::DestroyWindows();
    app.reset();
    QDir::setCurrent(previousFolder);
}

QString GameWindows::RightAnswer() const {
    const std::int32_t a = game::ParseInteger(Form1->Edit1->text().toStdString());
    const std::int32_t b = game::ParseInteger(Form1->edit2->text().toStdString());
    switch (game::Operation) {
    case 1: return QString::number(game::WrapSub(a, b));
    case 2: return QString::number(game::WrapMul(a, b));
    default: return QString::number(game::WrapAdd(a, b));
    }
}

void GameWindows::Answer(const QString& text) {
    Form1->edit3->setFocus();
    QTest::keyClicks(Form1->edit3, text);
    QTest::keyClick(Form1->edit3, Qt::Key_Return);
}

void GameWindows::RemoveFile(const QString& name) {
    ASSERT_TRUE(QFile::remove(folder.filePath(name))) << name.toStdString();
}

QRgb GameWindows::ShownFrameColour() const {
    return Form1->Image1->grab().toImage().pixel(2, 2);
}
