// Damaged and hostile picture files: whatever a file says, what a reader hands on is safe to
// draw. Every fixture is made here byte by byte and shows one fault.

#include "platform/bmp.h"
#include "platform/picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VOSTREL_TEST_ASAN 1
#endif
#ifndef VOSTREL_TEST_ASAN
#include <malloc.h>
#endif

namespace {

void PutU16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void PutU32(QByteArray& out, qint64 value) {
    PutU16(out, static_cast<int>(value & 0xffff));
    PutU16(out, static_cast<int>((value >> 16) & 0xffff));
}

constexpr int Uncompressed = 0;
constexpr int Rle8 = 1;
constexpr int Rle4 = 2;

// A bottom-up BMP with a 40-byte header, its palette, then pixels exactly as given.
QByteArray Bmp(int width, int height, int bits, int compression, const std::vector<QRgb>& palette,
               const QByteArray& pixels) {
    const qint64 offset = 14 + 40 + 4 * static_cast<qint64>(palette.size());
    QByteArray out("BM");
    PutU32(out, offset + pixels.size());
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, compression);
    PutU32(out, pixels.size());
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, static_cast<qint64>(palette.size()));
    PutU32(out, 0);
    for (QRgb color : palette) {
        out.append(static_cast<char>(qBlue(color)));
        out.append(static_cast<char>(qGreen(color)));
        out.append(static_cast<char>(qRed(color)));
        out.append('\0');
    }
    return out + pixels;
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

QImage Drawn(const QImage& image) {
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::magenta);
    QPainter painter(&out);
    platform::ImageGraphic(image).Draw(painter, out.rect());
    return out;
}

// Pixels whose index is past the colour table the file gave draw black, at every indexed depth:
// the table is completed, so drawing never looks past it.
TEST(HostileBitmaps, IndicesBeyondTheColourTableDrawBlack) {
    struct Case {
        const char* name;
        int bits;
        std::vector<QRgb> palette;
        QByteArray row;  // one row of 4 pixels, padded
        std::vector<QRgb> expected;
    };
    const std::vector<Case> cases{
        {"8 bits, 4 colours", 8, {Red, Green, Blue, White}, Bytes({0, 3, 4, 231}),
         {Red, White, Black, Black}},
        {"4 bits, 2 colours", 4, {Red, Green}, Bytes({0x01, 0x2f, 0, 0}),
         {Red, Green, Black, Black}},
        {"1 bit, 1 colour", 1, {Blue}, Bytes({0x50, 0, 0, 0}), {Blue, Black, Blue, Black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = platform::DecodeBitmap(Bmp(4, 1, c.bits, Uncompressed, c.palette, c.row));
        ASSERT_EQ(image.size(), QSize(4, 1));
        for (int x = 0; x < 4; ++x) {
            EXPECT_LT(image.pixelIndex(x, 0), image.colorCount()) << x;
        }
        const QImage drawn = Drawn(image);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(drawn.pixel(x, 0), c.expected[static_cast<std::size_t>(x)]) << x;
        }
    }
}

// The pixels a run-length stream does not reach are colour 0: after an early end of bitmap,
// behind a delta, when the data stops, and past a run cut at the end of its row.
TEST(HostileBitmaps, PixelsARunLengthStreamLeavesOutAreColourZero) {
    struct Case {
        const char* name;
        int compression;
        QByteArray stream;
        std::vector<QByteArray> indicesTopFirst;  // 4 x 3
    };
    const std::vector<Case> cases{
        {"ends early", Rle8, Bytes({2, 1, 0, 1}), {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}),
                                                   Bytes({1, 1, 0, 0})}},
        {"delta", Rle8, Bytes({1, 2, 0, 2, 2, 1, 1, 3, 0, 1}),
         {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 3}), Bytes({2, 0, 0, 0})}},
        {"data stops", Rle4, Bytes({3, 0x12}), {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}),
                                                Bytes({1, 2, 1, 0})}},
        {"absolute then a run past the row", Rle4, Bytes({0, 3, 0x21, 0x30, 0, 0, 9, 0x33, 0, 1}),
         {Bytes({0, 0, 0, 0}), Bytes({3, 3, 3, 3}), Bytes({2, 1, 3, 0})}},
    };
    const std::vector<QRgb> palette{Red, Green, Blue, White};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bits = c.compression == Rle8 ? 8 : 4;
        const QImage image = platform::DecodeBitmap(Bmp(4, 3, bits, c.compression, palette, c.stream));
        ASSERT_EQ(image.size(), QSize(4, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(image.pixelIndex(x, y),
                          c.indicesTopFirst[static_cast<std::size_t>(y)][x])
                    << x << "," << y;
            }
        }
        EXPECT_EQ(Drawn(image).pixel(3, 0), Red);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifndef VOSTREL_TEST_ASAN
    // New heap blocks filled with 0xa5, so a pixel a decoder never wrote cannot pass for 0 by
    // luck (with glibc's per-thread cache off, as the test's environment sets it; the sanitizer
    // build fills new blocks by itself).
    mallopt(M_PERTURB, 0x5a);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
