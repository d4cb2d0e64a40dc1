// Draws and synthesises every picture and sound of the game from the sources in this folder.
//
//     vostrel_datagen <run folder> <embedded folder>
//
// writes the files the game reads at run time under <run folder>/bitmap, and the pictures built
// into the program (icon, built-in pictures, logo) as PNG into <embedded folder>. The output is
// the same, byte for byte, at every run.

#include "badges.h"
#include "files.h"
#include "frames.h"
#include "palette.h"
#include "reward.h"
#include "sounds.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

// Qt complains that a headless build machine has no XDG_RUNTIME_DIR, which matters to nothing
// drawn here; every other message goes through.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void WriteRunFiles(const QString& run)
{
    using namespace datagen;
    const QString bitmap = run + QStringLiteral("/bitmap/");
    for (int number : FrameNumbers()) {
        WriteBmp(RenderNumberedFrame(number), bitmap + QStringLiteral("vostrel%1.bmp").arg(number));
    }
    WriteBmp(RenderValidateGlyph(51, 43), bitmap + QStringLiteral("btn1.bmp"));
    WriteBmp(RenderRetryGlyph(51, 43), bitmap + QStringLiteral("btn2.bmp"));
    WriteJpeg(RenderReward(600, 400), bitmap + QStringLiteral("wolf.jpg"), 90);
    WriteWav(StepCue(), SampleRate, bitmap + QStringLiteral("cais.wav"));
    WriteWav(WinCue(), SampleRate, bitmap + QStringLiteral("bag.wav"));
    WriteWav(WrongCue(), SampleRate, bitmap + QStringLiteral("nucl.wav"));
    WriteWav(LossCue(), SampleRate, bitmap + QStringLiteral("vais.wav"));
}

void WriteEmbeddedFiles(const QString& folder)
{
    using namespace datagen;
    WritePng(ReduceColours(RenderIcon(32), 16, true), folder + QStringLiteral("/icon.png"));
    WritePng(ReduceColours(RenderWelcome(250, 315), 256, false), folder + QStringLiteral("/picture.png"));
    WritePng(RenderValidateGlyph(100, 100).convertToFormat(QImage::Format_RGB888),
             folder + QStringLiteral("/glyph.png"));
    WritePng(RenderReward(262, 229).convertToFormat(QImage::Format_RGB888), folder + QStringLiteral("/reward.png"));
    WritePng(RenderLogo(57), folder + QStringLiteral("/logo.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietHandler);
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vostrel_datagen <run folder> <embedded folder>\n");
        return 2;
    }
    try {
        WriteRunFiles(QString::fromLocal8Bit(argv[1]));
        WriteEmbeddedFiles(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vostrel_datagen: %s\n", error.what());
        return 1;
    }
    return 0;
}
