// Picture loading as the game meets it: files named with "\" folders, relative to the current
// folder, in every registered format, good and broken.

#include "platform/pictures/picture.h"
#include "app/units.h"
#include "platform/pictures/glyph.h"
#include "platform/pictures/jpeg.h"

#include "files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

// jpeglib.h uses FILE and size_t without including their header.
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

using platform::Error;
using platform::Picture;

// ---- Fixtures, made here byte by byte so each one shows exactly the fault it is about ----

// A bottom-up BMP with a 40-byte header. rowsTopFirst holds each row's pixel bytes, unpadded.
QByteArray MakeBmp(int width, int height, int bits, const std::vector<QRgb>& palette,
                   const std::vector<QByteArray>& rowsTopFirst) {
    QByteArray pixels;
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row) {
        QByteArray padded = *row;
        while (padded.size() % 4 != 0) {
            padded.append('\0');
        }
        pixels += padded;
    }
    return Bitmap(width, height, bits, 0, palette, pixels);
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);

// 3 x 2, 256 colours: red green blue over blue white red.
QByteArray EightBitBmp() {
    return MakeBmp(3, 2, 8, {Red, Green, Blue, White}, {QByteArray("\x00\x01\x02", 3), QByteArray("\x02\x03\x00", 3)});
}

// 3 x 2, 24-bit (blue, green, red bytes): green red white over white blue green.
QByteArray TrueColourBmp() {
    return MakeBmp(
        3, 2, 24, {},
        {QByteArray("\x00\xff\x00\x00\x00\xff\xff\xff\xff", 9), QByteArray("\xff\xff\xff\xff\x00\x00\x00\xff\x00", 9)});
}

// A 118-byte file whose header announces width x height at 24 bits.
QByteArray AnnouncingBmp(int width, int height) {
    QByteArray bmp = MakeBmp(width, height, 24, {}, {});
    bmp.append(QByteArray(118 - bmp.size(), '\x7f'));
    return bmp;
}

// 64 x 48: red on the left and blue on the right of the top half, noise below, so that most
// of the compressed data lies in the bottom half.
QImage JpegSource() {
    QImage image(64, 48, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const QRgb noise = qRgb(static_cast<int>(seed >> 24), static_cast<int>((seed >> 16) & 0xff),
                                    static_cast<int>((seed >> 8) & 0xff));
            image.setPixel(x, y, y >= 24 ? noise : (x < 32 ? Red : Blue));
        }
    }
    return image;
}

// The JPEG cut halfway through its compressed data: the header is whole.
QByteArray TruncatedJpeg() {
    const QByteArray jpeg = EncodeJpeg(JpegSource());
    const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
    return jpeg.left(scan + (jpeg.size() - scan) / 2);
}

// The JPEG with its frame header saying 60000 x 60000.
QByteArray HugeJpeg() {
    QByteArray jpeg = EncodeJpeg(JpegSource());
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    jpeg.replace(frame + 5, 4, QByteArray("\xea\x60\xea\x60", 4));
    return jpeg;
}

QByteArray QtIcon(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    return bytes;
}

// Two icons in one file, 16 x 16 red first and 32 x 32 blue second.
QByteArray TwoImageIcon() {
    const QByteArray small = QtIcon(QSize(16, 16), Red);
    const QByteArray large = QtIcon(QSize(32, 32), Blue);
    const QByteArray smallImage = small.mid(22);
    const QByteArray largeImage = large.mid(22);
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 2);
    out += small.mid(6, 12);
    Put32(out, 6 + 32);
    out += large.mid(6, 12);
    Put32(out, 6 + 32 + smallImage.size());
    return out + smallImage + largeImage;
}

// A valid 32 x 32 icon whose image header says 5000 pixels wide.
QByteArray WideIcon() {
    QByteArray icon = QtIcon(QSize(32, 32), Green);
    icon.replace(22 + 4, 4, QByteArray("\x88\x13\x00\x00", 4));
    return icon;
}

QString JpegMessage(int code) {
    return QStringLiteral("Erreur JPEG #%1").arg(code);
}

// ---- Test environment: a current folder with the game's "bitmap" folder in it ----

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("bitmap")));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("bitmap/old.pictures")));
        app::InitializeUnits();
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    // Writes a file given by its game name ("\" folders).
    static void Write(const QString& gameName, const QByteArray& content) {
        WriteFile(QString(gameName).replace(QLatin1Char('\\'), QLatin1Char('/')), content);
    }

    static QImage Render(const Picture& picture) {
        QImage out(picture.Size(), QImage::Format_ARGB32);
        out.fill(Qt::black);
        QPainter painter(&out);
        picture.Draw(painter, QRect(QPoint(0, 0), picture.Size()));
        return out;
    }

    QTemporaryDir folder;
    QString previousFolder;
};

void ExpectColour(const QImage& image, QPoint at, QRgb expected, int tolerance) {
    const QRgb actual = image.pixel(at);
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << at.x() << "," << at.y();
}

TEST(GraphicExtension, IsWhatFollowsTheLastDotOfTheLastComponent) {
    const std::vector<std::pair<QString, QString>> cases{
        {"bitmap\\wolf.JPG", "JPG"}, {"dir/f.tar.bmp", "bmp"}, {"C:pic.Ico", "Ico"}, {"old.dir\\noext", ""},
        {"old.dir/noext", ""},       {"C.x:noext", ""},        {"trailing.", ""},    {"", ""},
    };
    for (const auto& [name, extension] : cases) {
        EXPECT_EQ(platform::GraphicExtension(name), extension) << name.toStdString();
    }
}

TEST(FileFormats, BuiltInFirstThenJpegOnceAndTheLastRegisteredWins) {
    app::InitializeUnits();
    platform::RegisterJpegFormats();
    std::vector<std::pair<QString, QString>> registered;
    for (const platform::FileFormat& format : platform::RegisteredFileFormats()) {
        registered.emplace_back(format.extension, format.description);
    }
    const std::vector<std::pair<QString, QString>> expected{
        {"wmf", "MétaFichiers"}, {"emf", "MétaFichiers évolués"}, {"ico", "Icônes"},
        {"bmp", "Bitmaps"},      {"jpeg", "Fichier image JPEG"},  {"jpg", "Fichier image JPEG"},
    };
    ASSERT_GE(registered.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), registered.begin()));

    using Result = std::unique_ptr<platform::Graphic>;
    platform::RegisterFileFormat("xyz", "first", [](const QByteArray&) -> Result { throw Error("first reader"); });
    platform::RegisterFileFormat("XYZ", "second", [](const QByteArray&) -> Result { throw Error("second reader"); });
    ASSERT_NE(platform::FindFileFormat("Xyz"), nullptr);
    EXPECT_EQ(platform::FindFileFormat("Xyz")->description, "second");
}

// Every way a load can fail, each tried on a picture that already shows a bitmap: the message
// is the exact one the error box shows, and the picture stays as it was.
TEST_F(PictureTest, FailedLoadsGiveTheirMessageAndKeepThePreviousPicture) {
    Write("bitmap\\start.bmp", EightBitBmp());
    const QByteArray jpeg = EncodeJpeg(JpegSource());
    const QByteArray goodBmp = TrueColourBmp();

    struct Case {
        QString name;
        QByteArray content;  // null: no file is written
        QString message;
    };
    const std::vector<Case> cases{
        {"bitmap\\absent.bmp", {}, "Impossible d'ouvrir le fichier bitmap\\absent.bmp"},
        {"bitmap\\absent.GIF", {}, "Extension de fichier graphique inconnue (.GIF)"},
        {"bitmap\\frame.Png", goodBmp, "Extension de fichier graphique inconnue (.Png)"},
        {"bitmap\\noext", goodBmp, "Extension de fichier graphique inconnue (.)"},
        {"bitmap\\old.pictures\\noext", goodBmp, "Extension de fichier graphique inconnue (.)"},
        {"bitmap\\photo.bmp", jpeg, "Image bitmap incorrecte"},
        {"bitmap\\cut.bmp", goodBmp.left(goodBmp.size() - 3), "Erreur de lecture du flux"},
        {"bitmap\\short.bmp", goodBmp.left(20), "Erreur de lecture du flux"},
        {"bitmap\\huge.bmp", AnnouncingBmp(5000, 5000), "Image bitmap incorrecte"},
        {"bitmap\\wide.bmp", AnnouncingBmp(5000, 1), "Image bitmap incorrecte"},
        {"bitmap\\big.bmp", AnnouncingBmp(4000, 4000), "Erreur de lecture du flux"},
        {"bitmap\\notjpeg.jpg", goodBmp, JpegMessage(JERR_NO_SOI)},
        {"bitmap\\empty.jpeg", QByteArray(""), JpegMessage(JERR_INPUT_EMPTY)},
        {"bitmap\\huge.jpg", HugeJpeg(), JpegMessage(JERR_IMAGE_TOO_BIG)},
        {"bitmap\\bitmap.ico", goodBmp, "Image icône incorrecte"},
        {"bitmap\\wide.ico", WideIcon(), "Image icône incorrecte"},
        {"bitmap\\cut.ico", QtIcon(QSize(32, 32), Red).left(200), "Erreur de lecture du flux"},
        {"bitmap\\drawing.wmf", goodBmp, "MetaFichier incorrect"},
    };

    Picture picture;
    picture.LoadFromFile("bitmap\\start.bmp");
    const platform::Graphic* shown = picture.GetGraphic();
    int changes = 0;
    QObject::connect(&picture, &Picture::changed, [&changes] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (!c.content.isNull()) {
            Write(c.name, c.content);
        }
        EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(c.name); }), c.message);
        EXPECT_EQ(picture.GetGraphic(), shown);
        EXPECT_EQ(picture.Size(), QSize(3, 2));
    }
    EXPECT_EQ(changes, 0);
}

// Good files of every format the game uses, with extensions in any case: the right size and
// the right pixels, drawn the way a picture control draws them.
TEST_F(PictureTest, GoodFilesLoadWithTheirSizeAndPixels) {
    Write("bitmap\\eight.bmp", EightBitBmp());
    Write("bitmap\\TRUE.BMP", TrueColourBmp());
    Write("bitmap\\wolf.Jpg", EncodeJpeg(JpegSource()));
    Write("bitmap\\layers.JPEG", EncodeJpeg(JpegSource(), Scans::Progressive));
    Write("bitmap\\two.ico", TwoImageIcon());

    struct Case {
        QString name;
        QSize size;
        std::vector<std::pair<QPoint, QRgb>> pixels;
        int tolerance;
    };
    const std::vector<Case> cases{
        {"bitmap\\eight.bmp",
         {3, 2},
         {{{0, 0}, Red}, {{1, 0}, Green}, {{2, 0}, Blue}, {{0, 1}, Blue}, {{1, 1}, White}, {{2, 1}, Red}},
         0},
        {"bitmap\\TRUE.BMP",
         {3, 2},
         {{{0, 0}, Green}, {{1, 0}, Red}, {{2, 0}, White}, {{0, 1}, White}, {{1, 1}, Blue}, {{2, 1}, Green}},
         0},
        {"bitmap\\wolf.Jpg", {64, 48}, {{{8, 8}, Red}, {{56, 8}, Blue}, {{20, 4}, Red}}, 24},
        {"bitmap\\layers.JPEG", {64, 48}, {{{8, 8}, Red}, {{56, 8}, Blue}}, 24},
        {"bitmap\\two.ico", {32, 32}, {{{0, 0}, Blue}, {{31, 31}, Blue}}, 0},
    };

    Picture picture;
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.Size(), QSize(0, 0));
    int changes = 0;
    QObject::connect(&picture, &Picture::changed, [&changes] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int before = changes;
        ASSERT_EQ(MessageOf([&] { picture.LoadFromFile(c.name); }), "(no error)");
        EXPECT_EQ(changes, before + 1);
        EXPECT_FALSE(picture.IsEmpty());
        EXPECT_EQ(picture.Size(), c.size);
        const QImage drawn = Render(picture);
        for (const auto& [at, colour] : c.pixels) {
            ExpectColour(drawn, at, colour, c.tolerance);
        }
    }
}

// A JPEG whose header is sound loads; what is wrong further in shows only when it is first
// drawn, and again at every later draw.
TEST_F(PictureTest, JpegPixelErrorsAppearAtTheFirstDraw) {
    Write("bitmap\\cut.jpg", TruncatedJpeg());
    Write("bitmap\\scans.jpg", EncodeJpeg(JpegSource(), Scans::OnePerCoefficient));
    const std::vector<std::pair<QString, int>> cases{
        {"bitmap\\cut.jpg", JWRN_JPEG_EOF},
        {"bitmap\\scans.jpg", JERR_EOI_EXPECTED},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name.toStdString());
        Picture picture;
        ASSERT_EQ(MessageOf([&] { picture.LoadFromFile(name); }), "(no error)");
        EXPECT_EQ(picture.Size(), QSize(64, 48));
        EXPECT_EQ(MessageOf([&] { Render(picture); }), JpegMessage(code));
        EXPECT_EQ(MessageOf([&] { Render(picture); }), JpegMessage(code));
    }
}

// Each load reads the file again: a file changed on disk shows its new content.
TEST_F(PictureTest, EachLoadReadsTheFileAfresh) {
    Picture picture;
    Write("bitmap\\frame.bmp", EightBitBmp());
    picture.LoadFromFile("bitmap\\frame.bmp");
    EXPECT_EQ(Render(picture).pixel(0, 0), Red);
    Write("bitmap\\frame.bmp", TrueColourBmp());
    picture.LoadFromFile("bitmap\\frame.bmp");
    EXPECT_EQ(Render(picture).pixel(0, 0), Green);
}

// The button glyph is read as a bitmap whatever its file is called.
TEST_F(PictureTest, GlyphsAreReadAsBitmapsWhateverTheirExtension) {
    Write("bitmap\\glyph.jpg", TrueColourBmp());
    Write("bitmap\\btn1.bmp", EncodeJpeg(JpegSource()));
    const QImage glyph = platform::LoadGlyphFile("bitmap\\glyph.jpg");
    EXPECT_EQ(glyph.size(), QSize(3, 2));
    EXPECT_EQ(glyph.pixel(1, 1), Blue);
    EXPECT_EQ(MessageOf([] { platform::LoadGlyphFile("bitmap\\btn1.bmp"); }), "Image bitmap incorrecte");
    EXPECT_EQ(MessageOf([] { platform::LoadGlyphFile("bitmap\\btn2.bmp"); }),
              "Impossible d'ouvrir le fichier bitmap\\btn2.bmp");
}

}  // namespace
