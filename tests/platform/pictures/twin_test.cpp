// Double-size twins: a picture file's "@2x" twin is drawn in its place on a screen that draws
// more than a pixel per point, only when it carries the mark of the very bytes of the ordinary
// file; any other twin is passed over in silence. The tests run once at scale 1 and once at
// scale 2 (QT_SCALE_FACTOR, see CMakeLists.txt): at scale 1 no twin is ever used.

#include "app/units.h"
#include "platform/core/files.h"
#include "platform/fnv1a/fnv1a.h"
#include "platform/pictures/glyph.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/readers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QColor Ordinary(200, 30, 30);
const QColor Twin(30, 30, 200);

QByteArray Encoded(QSize size, const QColor& colour, const char* format) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// "bitmap\pic.bmp" -> "bitmap\pic@2x.bmp".
QString TwinName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

QByteArray Le32(quint32 value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

// A bitmap twin marked for the given bytes.
QByteArray MarkedBitmap(QByteArray twin, const QByteArray& ordinary) {
    return twin.replace(6, 4, Le32(platform::Fnv1a(ordinary)));
}

// A JPEG twin with a comment segment right after its start.
QByteArray WithComment(QByteArray jpeg, const QByteArray& text) {
    const auto length = static_cast<quint16>(text.size() + 2);
    QByteArray segment("\xFF\xFE", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(text);
    return jpeg.insert(2, segment);
}

QByteArray JpegMark(const QByteArray& ordinary) {
    return "vostrel-1x-fnv1a=" + QByteArray::number(platform::Fnv1a(ordinary), 16).rightJustified(8, '0');
}

void Write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

// The colour in the middle of a picture drawn at its own size on a screen of the test's scale.
QColor Shown(const platform::Picture& picture) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    QImage screen((QSizeF(picture.Size()) * ratio).toSize(), QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    picture.Draw(painter, QRect(QPoint(0, 0), picture.Size()));
    painter.end();
    return screen.pixelColor(screen.width() / 2, screen.height() / 2);
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

struct TwinCase {
    const char* name;
    const char* file;                                   // the ordinary file's name
    std::function<QByteArray()> ordinary;               // its bytes
    std::function<QByteArray(const QByteArray&)> twin;  // the twin's bytes, or empty: none
    bool belongs;                                       // used when the screen wants twins
};

void PrintTo(const TwinCase& row, std::ostream* out) {
    *out << row.name;
}

const QSize OrdinarySize(8, 6);

QByteArray OrdinaryBitmap() {
    return Encoded(OrdinarySize, Ordinary, "BMP");
}
QByteArray OrdinaryJpeg() {
    return Encoded(OrdinarySize, Ordinary, "JPG");
}
QByteArray TwinBitmap() {
    return Encoded(OrdinarySize * 2, Twin, "BMP");
}
QByteArray TwinJpeg() {
    return Encoded(OrdinarySize * 2, Twin, "JPG");
}

class TwinOf : public ::testing::TestWithParam<TwinCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QDir().mkpath(QStringLiteral("bitmap"));
        app::InitializeUnits();
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir folder;
    QString previous;
};

TEST_P(TwinOf, IsDrawnInPlaceOfItsOrdinaryPictureOnlyWhenItCarriesItsMark) {
    const TwinCase& row = GetParam();
    const QString name = QStringLiteral("bitmap\\") + QString::fromLatin1(row.file);
    const QByteArray ordinary = row.ordinary();
    Write(platform::NativeFileName(name), ordinary);
    if (const QByteArray twin = row.twin(ordinary); !twin.isEmpty())
        Write(platform::NativeFileName(TwinName(name)), twin);

    platform::Picture picture;
    picture.LoadFromFile(name);
    const bool used = row.belongs && qGuiApp->devicePixelRatio() > 1;
    // Otherwise the file's own colour shows, ours or the one a parent put in its place.
    const QColor own = QImage::fromData(ordinary).pixelColor(OrdinarySize.width() / 2, OrdinarySize.height() / 2);
    EXPECT_EQ(picture.Size(), OrdinarySize) << "a picture keeps its own size";
    EXPECT_TRUE(Near(Shown(picture), used ? Twin : own)) << Shown(picture).name().toStdString();

    if (name.endsWith(QLatin1String(".bmp"))) {
        const QImage glyph = platform::LoadGlyphFile(name);
        EXPECT_EQ(glyph.deviceIndependentSize().toSize(), OrdinarySize);
        EXPECT_EQ(glyph.devicePixelRatio(), used ? 2.0 : 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwinOf,
    ::testing::Values(
        TwinCase{"bitmap_marked", "pic.bmp", OrdinaryBitmap,
                 [](const QByteArray& ordinary) { return MarkedBitmap(TwinBitmap(), ordinary); }, true},
        TwinCase{"bitmap_unmarked", "pic.bmp", OrdinaryBitmap, [](const QByteArray&) { return TwinBitmap(); }, false},
        TwinCase{"bitmap_missing", "pic.bmp", OrdinaryBitmap, [](const QByteArray&) { return QByteArray(); }, false},
        // A parent's own picture in place of ours: our twin carries the mark of ours.
        TwinCase{"bitmap_replaced_by_a_parent", "pic.bmp", [] { return Encoded(OrdinarySize, Qt::green, "BMP"); },
                 [](const QByteArray&) { return MarkedBitmap(TwinBitmap(), OrdinaryBitmap()); }, false},
        TwinCase{"bitmap_cut_short", "pic.bmp", OrdinaryBitmap,
                 [](const QByteArray& ordinary) { return MarkedBitmap(TwinBitmap(), ordinary).left(80); }, false},
        TwinCase{
            "bitmap_not_twice_the_size", "pic.bmp", OrdinaryBitmap,
            [](const QByteArray& ordinary) { return MarkedBitmap(Encoded(OrdinarySize * 3, Twin, "BMP"), ordinary); },
            false},
        TwinCase{"jpeg_marked", "pic.jpg", OrdinaryJpeg,
                 [](const QByteArray& ordinary) { return WithComment(TwinJpeg(), JpegMark(ordinary)); }, true},
        TwinCase{"jpeg_other_comment", "pic.jpg", OrdinaryJpeg,
                 [](const QByteArray& ordinary) { return WithComment(TwinJpeg(), JpegMark(ordinary) + "0"); }, false},
        // A mark that would fit but whose pixels cannot be decoded: the ordinary picture shows.
        TwinCase{"jpeg_marked_but_broken", "pic.jpg", OrdinaryJpeg,
                 [](const QByteArray& ordinary) { return WithComment(TwinJpeg(), JpegMark(ordinary)).left(300); },
                 false}),
    [](const ::testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

// The generator's own twins carry the marks that the cases above show the game takes (a bitmap
// marked again is unchanged), and at scale 2 a frame is drawn pixel for pixel from its twin:
// sharp, not pixel-doubled.
TEST(BuiltTwins, BelongToTheirFilesAndAreDrawnPixelForPixel) {
    const QString bitmap = QStringLiteral(VOSTREL_RUN_DIR "/bitmap/");
    ASSERT_TRUE(QFile::exists(bitmap + QStringLiteral("vostrel1@2x.bmp"))) << "the build makes the data files";
    for (const char* file : {"vostrel1.bmp", "vostrel104.bmp", "btn1.bmp", "btn2.bmp", "wolf.jpg"}) {
        const QString name = bitmap + QString::fromLatin1(file);
        const QByteArray ordinary = platform::ReadWholeFile(name);
        const QByteArray twin = platform::ReadWholeFile(TwinName(name));
        const bool belongs = name.endsWith(QLatin1String(".bmp")) ? MarkedBitmap(twin, ordinary) == twin
                                                                  : twin.contains(JpegMark(ordinary));
        EXPECT_TRUE(belongs) << file;
    }
    if (qGuiApp->devicePixelRatio() != 2) return;
    app::InitializeUnits();
    platform::Picture frame;
    frame.LoadFromFile(bitmap + QStringLiteral("vostrel5.bmp"));
    QImage screen(frame.Size() * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    frame.Draw(painter, QRect(QPoint(0, 0), frame.Size()));
    painter.end();
    const std::unique_ptr<platform::Graphic> twinFile =
        platform::ReadBitmap(platform::ReadWholeFile(bitmap + QStringLiteral("vostrel5@2x.bmp")));
    const QImage twin =
        dynamic_cast<const platform::ImageGraphic&>(*twinFile).Image().convertToFormat(QImage::Format_RGB32);
    screen.setDevicePixelRatio(1);
    EXPECT_EQ(screen, twin);
}

}  // namespace
