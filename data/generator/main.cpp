// Draws and synthesises every picture and sound of the game from the sources in this folder.
//
//     vostrel_datagen <run folder> <embedded folder>
//
// writes the files the game reads at run time under <run folder>/bitmap, and the pictures built
// into the program (icon, built-in pictures, logo) as PNG into <embedded folder>. The output is
// the same, byte for byte, at every run.
//
// Every picture also has a twin at twice its width and height for high-density screens, drawn
// afresh at that size and named with "@2x" before the extension. A run file's twin carries the
// FNV-1a hash of its ordinary file's bytes, so the game can tell when the ordinary file was
// replaced and the twin no longer belongs to it:
//   - bitmap: the hash, little-endian, in the file header's reserved fields (bytes 6 to 9);
//   - JPEG: a COM segment reading "vostrel-1x-fnv1a=" and the hash in 8 lowercase hex digits.

#include "badges.h"
#include "files.h"
#include "frames.h"
#include "palette.h"
#include "reward.h"
#include "sounds.h"

#include "platform/fnv1a/fnv1a.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Qt complains that a headless build machine has no XDG_RUNTIME_DIR, which matters to nothing
// drawn here; every other message goes through.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// A picture drawn at 1 or 2 times its size.
using Render = std::function<QImage(int scale)>;

// "folder/name.ext" -> "folder/name@2x.ext".
QString Twin(const QString& path) {
    const QFileInfo file(path);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.") + file.suffix();
}

void WriteBmpAndTwin(const Render& render, const QString& path) {
    const QByteArray ordinary = datagen::WriteBmp(render(1), path);
    datagen::WriteBmp(render(2), Twin(path), platform::Fnv1a(ordinary));
}

void WriteJpegAndTwin(const Render& render, const QString& path, int quality) {
    const QByteArray ordinary = datagen::WriteJpeg(render(1), path, quality);
    const QByteArray comment = QByteArrayLiteral("vostrel-1x-fnv1a=") +
                               QByteArray::number(platform::Fnv1a(ordinary), 16).rightJustified(8, '0');
    datagen::WriteJpeg(render(2), Twin(path), quality, comment);
}

void WritePngAndTwin(const Render& render, const QString& path) {
    datagen::WritePng(render(1), path);
    datagen::WritePng(render(2), Twin(path));
}

void WriteIndexedPngAndTwin(const Render& render, int colours, bool keepTransparency, const QString& path) {
    const QImage ordinary = datagen::ReduceColours(render(1), colours, keepTransparency);
    datagen::WritePng(ordinary, path);
    datagen::WritePng(datagen::MapToColours(render(2), ordinary.colorTable(), keepTransparency), Twin(path));
}

// The icons of the game and of the parents' program for the desktop's icon theme, at each
// usual size and scalable.
void WriteThemeIcons(const QString& run) {
    using namespace datagen;
    const QString theme = run + QStringLiteral("/icons/hicolor/");
    const auto write = [&theme](const QString& name, QImage (*render)(int), void (*paint)(QPainter&, int),
                                const QString& title, const QString& description) {
        for (int size : IconSizes) {
            WritePng(render(size), theme + QStringLiteral("%1x%1/apps/").arg(size) + name + QStringLiteral(".png"));
        }
        WriteSvg([paint](QPainter& painter) { paint(painter, 256); }, QSize(256, 256), title, description,
                 theme + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"));
    };
    write(QStringLiteral("vostrel"), RenderIcon, PaintIcon, QStringLiteral("Vostrel"),
          QStringLiteral("Vostrel, the little round creature of the game, smiling."));
    write(QStringLiteral("io.github.vostrel.Vostrel.Parents"), RenderParentsIcon, PaintParentsIcon,
          QStringLiteral("Vostrel, espace parents"),
          QStringLiteral("Vostrel's smiling head beside a card with three rising bars."));
}

void WriteRunFiles(const QString& run) {
    using namespace datagen;
    const QString bitmap = run + QStringLiteral("/bitmap/");
    for (int number : FrameNumbers()) {
        WriteBmpAndTwin([number](int scale) { return RenderNumberedFrame(number, scale); },
                        bitmap + QStringLiteral("vostrel%1.bmp").arg(number));
    }
    WriteBmpAndTwin([](int scale) { return RenderValidateGlyph(51 * scale, 43 * scale); },
                    bitmap + QStringLiteral("btn1.bmp"));
    WriteBmpAndTwin([](int scale) { return RenderRetryGlyph(51 * scale, 43 * scale); },
                    bitmap + QStringLiteral("btn2.bmp"));
    WriteJpegAndTwin([](int scale) { return RenderReward(600, 400, scale); }, bitmap + QStringLiteral("wolf.jpg"), 90);
    WriteWav(StepCue(), SampleRate, bitmap + QStringLiteral("cais.wav"));
    WriteWav(WinCue(), SampleRate, bitmap + QStringLiteral("bag.wav"));
    WriteWav(WrongCue(), SampleRate, bitmap + QStringLiteral("nucl.wav"));
    WriteWav(LossCue(), SampleRate, bitmap + QStringLiteral("vais.wav"));
    WriteThemeIcons(run);
}

void WriteEmbeddedFiles(const QString& folder) {
    using namespace datagen;
    // The twins of the pictures in few colours use their ordinary picture's very colours.
    WriteIndexedPngAndTwin([](int scale) { return RenderIcon(32 * scale); }, 16, true,
                           folder + QStringLiteral("/icon.png"));
    WriteIndexedPngAndTwin([](int scale) { return RenderWelcome(250 * scale, 315 * scale); }, 256, false,
                           folder + QStringLiteral("/picture.png"));
    WritePngAndTwin(
        [](int scale) { return RenderValidateGlyph(100 * scale, 100 * scale).convertToFormat(QImage::Format_RGB888); },
        folder + QStringLiteral("/glyph.png"));
    WritePngAndTwin([](int scale) { return RenderReward(262, 229, scale).convertToFormat(QImage::Format_RGB888); },
                    folder + QStringLiteral("/reward.png"));
    WritePngAndTwin([](int scale) { return RenderLogo(57 * scale); }, folder + QStringLiteral("/logo.png"));
    // The window icon at every size but 32, which is icon.png, in full colour.
    for (int size : IconSizes) {
        if (size != 32) {
            WritePng(RenderIcon(size), folder + QStringLiteral("/icon-%1.png").arg(size));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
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
