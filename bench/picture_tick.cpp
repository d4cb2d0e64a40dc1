// The cost of one picture tick: read a 255 x 319 frame file, decode it and draw it.

#include "app/units.h"
#include "platform/pictures/picture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Only the loop is timed: each pass opens the file again, decodes it and paints it into an image
// in memory. Making the frame file stays outside the measure.
void PictureTick(benchmark::State& state) {
    app::InitializeUnits();
    QTemporaryDir folder;
    QImage frame(255, 319, QImage::Format_RGB888);
    // The remainders keep each channel within a byte: row 300 has green 44.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) frame.setPixel(x, y, qRgb(x, y % 256, (x * y) % 256));
    const QString name = folder.filePath(QStringLiteral("vostrel1.bmp"));
    frame.save(name, "BMP");

    QImage screen(255, 319, QImage::Format_ARGB32_Premultiplied);
    platform::Picture picture;
    for (auto _ : state) {
        picture.LoadFromFile(name);
        QPainter painter(&screen);
        picture.Draw(painter, QRect(QPoint(0, 0), picture.Size()));
    }
}
BENCHMARK(PictureTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which reads it to choose its platform; "offscreen" needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
