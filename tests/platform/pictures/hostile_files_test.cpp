// Damaged and hostile picture files: whatever a file says, what a reader hands on is safe to
// draw. Every fixture is made here byte by byte and shows one fault.

#include "allocations.h"
#include "files.h"

#include "platform/metafile/metafile.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/readers.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
// jpeglib.h uses FILE and size_t without including their header, so <cstdio> comes first;
// jerror.h names its messages.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if !defined(VOSTREL_ASAN)
#include <malloc.h>
#endif

namespace {

#if !defined(VOSTREL_ASAN)
// New heap blocks filled with 0xa5, so a pixel a decoder never wrote cannot pass for 0 by luck
// (with glibc's per-thread cache off, as the test's environment sets it; the sanitizer build
// fills new blocks by itself).
class FilledHeap : public ::testing::Environment {
    void SetUp() override { mallopt(M_PERTURB, 0x5a); }
};
[[maybe_unused]] ::testing::Environment* const filledHeap = ::testing::AddGlobalTestEnvironment(new FilledHeap);
#endif

constexpr int Uncompressed = 0;
constexpr int Rle8 = 1;
constexpr int Rle4 = 2;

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

// The image a bitmap or an icon reader hands on.
QImage Decoded(platform::GraphicReader read, const QByteArray& file) {
    const std::unique_ptr<platform::Graphic> graphic = read(file);
    return dynamic_cast<const platform::ImageGraphic&>(*graphic).Image();
}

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
        {"8 bits, 4 colours", 8, {Red, Green, Blue, White}, Bytes({0, 3, 4, 231}), {Red, White, Black, Black}},
        {"4 bits, 2 colours", 4, {Red, Green}, Bytes({0x01, 0x2f, 0, 0}), {Red, Green, Black, Black}},
        {"1 bit, 1 colour", 1, {Blue}, Bytes({0x50, 0, 0, 0}), {Blue, Black, Blue, Black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Decoded(platform::ReadBitmap, Bitmap(4, 1, c.bits, Uncompressed, c.palette, c.row));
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
        {"ends early", Rle8, Bytes({2, 1, 0, 1}), {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({1, 1, 0, 0})}},
        {"delta",
         Rle8,
         Bytes({1, 2, 0, 2, 2, 1, 1, 3, 0, 1}),
         {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 3}), Bytes({2, 0, 0, 0})}},
        {"data stops", Rle4, Bytes({3, 0x12}), {Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({1, 2, 1, 0})}},
        {"absolute then a run past the row",
         Rle4,
         Bytes({0, 3, 0x21, 0x30, 0, 0, 9, 0x33, 0, 1}),
         {Bytes({0, 0, 0, 0}), Bytes({3, 3, 3, 3}), Bytes({2, 1, 3, 0})}},
    };
    const std::vector<QRgb> palette{Red, Green, Blue, White};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bits = c.compression == Rle8 ? 8 : 4;
        const QImage image = Decoded(platform::ReadBitmap, Bitmap(4, 3, bits, c.compression, palette, c.stream));
        ASSERT_EQ(image.size(), QSize(4, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(image.pixelIndex(x, y), c.indicesTopFirst[static_cast<std::size_t>(y)][x]) << x << "," << y;
            }
        }
        EXPECT_EQ(Drawn(image).pixel(3, 0), Red);
    }
}

// ---- Files announcing far more pixels than any picture of the game ----

constexpr std::size_t Kilobytes = 1024;
constexpr std::size_t Megabytes = 1024 * 1024;

// A small JPEG whose frame header says width x height (16-bit sides, as JPEG has them).
QByteArray AnnouncingJpeg(int width, int height, bool progressive = false) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg = EncodeJpeg(image, progressive ? Scans::Progressive : Scans::Baseline);
    const qsizetype frame = jpeg.indexOf(QByteArray(progressive ? "\xff\xc2" : "\xff\xc0", 2));
    const char sides[] = {static_cast<char>(height >> 8), static_cast<char>(height & 0xff),
                          static_cast<char>(width >> 8), static_cast<char>(width & 0xff)};
    jpeg.replace(frame + 5, 4, QByteArray(sides, 4));
    return jpeg;
}

QByteArray BigEndian32(qint64 value) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((value >> shift) & 0xff));
    }
    return out;
}

// An icon of one image, which its directory says is side x side at the given depth.
QByteArray SingleImageIcon(const QByteArray& image, int side, int bits) {
    QByteArray icon;
    Put16(icon, 0);
    Put16(icon, 1);
    Put16(icon, 1);
    icon.append(static_cast<char>(side));
    icon.append(static_cast<char>(side));
    icon += QByteArray(2, '\0');
    Put16(icon, 1);
    Put16(icon, bits);
    Put32(icon, image.size());
    Put32(icon, 6 + 16);
    return icon + image;
}

// An icon holding one PNG whose header says width x height.
QByteArray AnnouncingIcon(qint64 width, qint64 height) {
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    png += BigEndian32(width) + BigEndian32(height) + QByteArray("\x08\x06\0\0\0", 5);
    png += QByteArray(40, '\0');
    return SingleImageIcon(png, 32, 32);
}

// A placeable WMF whose bounding box, at its units per inch, is side x side pixels.
QByteArray AnnouncingWmf(int units, int unitsPerInch) {
    QByteArray out;
    Put32(out, 0x9ac6cdd7);
    Put16(out, 0);
    for (int v : {0, 0, units, units, unitsPerInch}) {
        Put16(out, v);
    }
    Put32(out, 0);
    Put16(out, 0x9ac6 ^ 0xcdd7 ^ units ^ units ^ unitsPerInch);
    // The standard header, then the end-of-file record.
    for (int v : {1, 9, 0x0300}) {
        Put16(out, v);
    }
    Put32(out, 9 + 3);
    Put16(out, 0);
    Put32(out, 3);
    Put16(out, 0);
    Put32(out, 3);
    Put16(out, 0);
    return out;
}

// An EMF whose frame (hundredths of a millimetre) is side x side, with the given records
// between its header and its end record. Its reference device has 1000 pixels to 254 mm, so a
// side of 2540 is 100 of its pixels.
QByteArray AnnouncingEmf(qint64 side, const std::vector<QByteArray>& records = {}) {
    QByteArray body;
    for (const QByteArray& record : records) {
        body += record;
    }
    QByteArray header;
    Put32(header, 1);
    Put32(header, 88);
    for (qint64 v : {0LL, 0LL, 99LL, 99LL, 0LL, 0LL, side, side}) {
        Put32(header, v);
    }
    Put32(header, 0x464d4520);
    Put32(header, 0x10000);
    Put32(header, 88 + body.size() + 20);  // the file's size
    Put32(header, 2 + records.size());     // records
    Put16(header, 1);                      // handles
    Put16(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, 0);
    for (qint64 v : {1000LL, 1000LL, 254LL, 254LL}) {
        Put32(header, v);
    }
    QByteArray end;
    for (qint64 v : {14LL, 20LL, 0LL, 16LL, 20LL}) {
        Put32(end, v);
    }
    return header + body + end;
}

std::string Outcome(const std::function<void()>& load) {
    try {
        load();
    } catch (const platform::Error& error) {
        return error.what();
    }
    return "accepted";
}

// A header announcing a picture of 100000 x 100000 pixels (the largest a JPEG can say, for
// JPEG) is refused with the format's own message before anything of that size is allocated.
TEST(HostileHeaders, HugePicturesAreRefusedWithoutAllocating) {
    struct Case {
        const char* name;
        QByteArray file;
        std::function<void(const QByteArray&)> load;
        std::string message;
    };
    const auto bitmap = [](const QByteArray& file) { platform::ReadBitmap(file); };
    const auto jpeg = [](const QByteArray& file) { platform::ReadJpeg(file); };
    const auto icon = [](const QByteArray& file) { platform::ReadIcon(file); };
    const auto metafile = [](const QByteArray& file) { platform::ReadMetafile(file); };
    // 100000 pixels at 96 dots per inch are 2645834 hundredths of a millimetre, or 3125 units
    // at 3 units per inch.
    const std::vector<Case> cases{
        {"bitmap", Bitmap(100000, 100000, 24, Uncompressed, {}, QByteArray(64, '\0')), bitmap,
         "Image bitmap incorrecte"},
        {"jpeg", AnnouncingJpeg(65535, 65535), jpeg, "Erreur JPEG #" + std::to_string(JERR_IMAGE_TOO_BIG)},
        {"icon", AnnouncingIcon(100000, 100000), icon, "Image icône incorrecte"},
        {"placeable wmf", AnnouncingWmf(3125, 3), metafile, "MetaFichier incorrect"},
        {"emf", AnnouncingEmf(2645834), metafile, "MetaFichier incorrect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string outcome;
        const std::size_t largest = LargestAllocationOf([&] { outcome = Outcome([&] { c.load(c.file); }); });
        EXPECT_EQ(outcome, c.message);
        EXPECT_LT(largest, 256 * Kilobytes);
    }
}

// A complete bitmap of more pixels than the game ever shows is refused; one just within the
// bound is read. Neither costs more than its decoded pixels.
TEST(HostileHeaders, BitmapsBeyondTheirPixelBoundAreRefused) {
    const auto blank = [](int width, int height) {
        const qint64 rowBytes = (qint64{width} + 3) / 4 * 4;
        return Bitmap(width, height, 8, Uncompressed, {Red}, QByteArray(rowBytes * height, '\0'));
    };
    EXPECT_EQ(Outcome([&] { platform::ReadBitmap(blank(4096, 1025)); }), "Image bitmap incorrecte");
    const QByteArray largest = blank(4096, 1024);
    QImage image;
    EXPECT_LT(LargestAllocationOf([&] { image = Decoded(platform::ReadBitmap, largest); }),
              4 * Megabytes + 64 * Kilobytes);
    EXPECT_EQ(image.size(), QSize(4096, 1024));
}

// A 12-megapixel photograph shows, decoded at half its size: the picture keeps its own size
// and draws right, and no block near the full decoded size (48 MB) is allocated.
TEST(HostileHeaders, LargePhotographsAreDecodedSmaller) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QPainter(&photo).fillRect(0, 0, 2000, 3000, Qt::red);
    const std::unique_ptr<platform::Graphic> graphic = platform::ReadJpeg(EncodeJpeg(photo));
    EXPECT_EQ(graphic->Size(), QSize(4000, 3000));
    QImage drawn(400, 300, QImage::Format_RGB32);
    const std::size_t largest = LargestAllocationOf([&] {
        QPainter painter(&drawn);
        graphic->Draw(painter, drawn.rect());
    });
    EXPECT_LE(largest, 2000 * 1500 * 4 + 64 * Kilobytes);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
               std::abs(qBlue(a) - qBlue(b)) < 16;
    };
    EXPECT_TRUE(near(drawn.pixel(100, 150), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(drawn.pixel(300, 150), qRgb(0, 0, 255)));
}

// A progressive file keeps every coefficient of the whole picture while it is read: one that
// would need more working memory than a picture may have fails at its first draw with
// libjpeg's message number, without allocating it.
TEST(HostileHeaders, ProgressiveFilesBeyondTheMemoryCapFailAtTheFirstDraw) {
    const std::unique_ptr<platform::Graphic> graphic = platform::ReadJpeg(AnnouncingJpeg(6000, 4000, true));
    QImage drawn(60, 40, QImage::Format_RGB32);
    std::string outcome;
    const std::size_t largest = LargestAllocationOf([&] {
        QPainter painter(&drawn);
        outcome = Outcome([&] { graphic->Draw(painter, drawn.rect()); });
    });
    EXPECT_EQ(outcome.rfind("Erreur JPEG #", 0), 0u) << outcome;
    EXPECT_LT(largest, 40 * Megabytes);
}

// ---- One bitmap header, one set of limits: bitmap files, icons and the bitmaps in metafiles ----

// The fields of a bitmap header that the three readers once judged apart.
struct HeaderFields {
    quint32 size = 40;
    int width = 2;
    int height = 2;
    int planes = 1;
    int bits = 8;
    quint32 colorsUsed = 2;  // what the header announces
    int colorsGiven = 2;     // what follows it: red, then green
};

// The header, with height as given, and the colour table.
QByteArray Info(const HeaderFields& f, int height) {
    QByteArray info;
    Put32(info, f.size);
    Put32(info, f.width);
    Put32(info, height);
    Put16(info, f.planes);
    Put16(info, f.bits);
    Put32(info, Uncompressed);
    info += QByteArray(12, '\0');
    Put32(info, f.colorsUsed);
    Put32(info, 0);
    info.resize(f.size, '\0');
    for (int i = 0; i < f.colorsGiven; ++i) {
        const QRgb color = i == 0 ? Red : Green;
        info += Bytes({qBlue(color), qGreen(color), qRed(color), 0});
    }
    return info;
}

// Rows of pixels of the first colour of the table, or red at 24 bits a pixel.
QByteArray RedRows(const HeaderFields& f) {
    QByteArray row((qint64{f.width} * f.bits + 31) / 32 * 4, '\0');
    for (int x = 0; f.bits == 24 && x < f.width; ++x) {
        row[3 * x + 2] = '\xff';
    }
    return row.repeated(f.height);
}

// A StretchDIBits record drawing the whole bitmap onto 100 x 100 logical units.
QByteArray StretchDiBits(const HeaderFields& f, const QByteArray& info, const QByteArray& bits) {
    QByteArray record;
    Put32(record, 81);
    Put32(record, 80 + info.size() + bits.size());
    for (qint64 v : {0LL, 0LL, 99LL, 99LL, 0LL, 0LL, 0LL, 0LL, qint64{f.width}, qint64{f.height}}) {
        Put32(record, v);  // bounds, destination and source corners, source size
    }
    for (qint64 v : {80LL, qint64{info.size()}, 80LL + info.size(), qint64{bits.size()}, 0LL, 0xcc0020LL}) {
        Put32(record, v);  // where the header and the pixels are, RGB colours, a plain copy
    }
    Put32(record, 100);
    Put32(record, 100);
    return record + info + bits;
}

// Whatever a bitmap header says, a bitmap file, an icon and a metafile's bitmap treat it alike:
// the readers of files accept it or refuse it with the same reason, and the metafile draws the
// bitmap or leaves it out. Each case here was once accepted by some of them and refused by the
// others, or is the limit chosen for all three.
TEST(HostileHeaders, BitmapFilesIconsAndMetafilesJudgeAHeaderAlike) {
    enum class Verdict { Accepted, Invalid, Truncated };
    struct Case {
        const char* name;
        HeaderFields fields;
        Verdict verdict;
        bool tableCut = false;  // the bytes stop after the first colour
    };
    const std::vector<Case> cases{
        {"a sound bitmap", {}, Verdict::Accepted},
        {"no plane", {.planes = 0}, Verdict::Invalid},
        {"two planes", {.planes = 2}, Verdict::Invalid},
        {"300 colours at 8 bits", {.colorsUsed = 300, .colorsGiven = 300}, Verdict::Invalid},
        {"300 colours at 24 bits", {.bits = 24, .colorsUsed = 300, .colorsGiven = 300}, Verdict::Invalid},
        {"more colours than 1 bit can name", {.bits = 1, .colorsUsed = 16, .colorsGiven = 16}, Verdict::Invalid},
        {"more colours than 4 bits can name", {.bits = 4, .colorsUsed = 256, .colorsGiven = 256}, Verdict::Invalid},
        {"a side beyond the bound", {.width = 5000, .height = 1}, Verdict::Invalid},
        {"a header of unknown size", {.size = 64}, Verdict::Invalid},
        {"a colour table shorter than announced", {.colorsUsed = 2}, Verdict::Truncated, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderFields& f = c.fields;
        QByteArray info = Info(f, f.height);
        QByteArray iconInfo = Info(f, 2 * f.height);  // an icon's image: the pixels, then the mask
        QByteArray pixels = RedRows(f);
        QByteArray mask((f.width + 31) / 32 * 4 * f.height, '\0');
        if (c.tableCut) {
            info.truncate(f.size + 4);
            iconInfo.truncate(f.size + 4);
        }
        const QByteArray emf = AnnouncingEmf(2540, {StretchDiBits(f, info, pixels)});
        if (c.tableCut) {
            pixels.clear();
            mask.clear();
        }
        QByteArray bmp("BM");
        Put32(bmp, 14 + info.size() + pixels.size());
        Put32(bmp, 0);
        Put32(bmp, 14 + info.size());
        bmp += info + pixels;
        const QByteArray icon = SingleImageIcon(iconInfo + pixels + mask, f.width, f.bits);

        const std::string bitmapOutcome =
            Outcome([&] { EXPECT_EQ(Decoded(platform::ReadBitmap, bmp).pixel(0, 0), Red); });
        const std::string iconOutcome = Outcome([&] { EXPECT_EQ(Decoded(platform::ReadIcon, icon).pixel(0, 0), Red); });
        QImage drawn(100, 100, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            platform::ReadMetafile(emf)->Draw(painter, drawn.rect());
        }
        switch (c.verdict) {
        case Verdict::Accepted:
            EXPECT_EQ(bitmapOutcome, "accepted");
            EXPECT_EQ(iconOutcome, "accepted");
            EXPECT_EQ(drawn.pixel(50, 50), Red);
            break;
        case Verdict::Invalid:
            EXPECT_EQ(bitmapOutcome, "Image bitmap incorrecte");
            EXPECT_EQ(iconOutcome, "Image icône incorrecte");
            EXPECT_EQ(drawn.pixel(50, 50), White);
            break;
        case Verdict::Truncated:
            EXPECT_EQ(bitmapOutcome, "Erreur de lecture du flux");
            EXPECT_EQ(iconOutcome, "Erreur de lecture du flux");
            EXPECT_EQ(drawn.pixel(50, 50), White);
            break;
        }
    }
}

// ---- Metafiles ----

// A placeable WMF of 200 x 150 pixels holding the given records (each its function, then its
// 16-bit parameters), then the end-of-file record.
QByteArray Wmf(const std::vector<std::pair<int, QByteArray>>& records) {
    QByteArray body;
    qint64 largest = 3;
    for (const auto& [function, parameters] : records) {
        const qint64 words = 3 + parameters.size() / 2;
        largest = std::max(largest, words);
        Put32(body, words);
        Put16(body, function);
        body += parameters;
    }
    Put32(body, 3);
    Put16(body, 0);
    QByteArray out;
    Put32(out, 0x9ac6cdd7);
    for (int v : {0, 0, 0, 200, 150, 96, 0, 0}) {
        Put16(out, v);
    }
    Put16(out, 0x9ac6 ^ 0xcdd7 ^ 200 ^ 150 ^ 96);
    for (int v : {1, 9, 0x0300}) {
        Put16(out, v);
    }
    Put32(out, 9 + body.size() / 2);
    Put16(out, 1);
    Put32(out, largest);
    Put16(out, 0);
    return out + body;
}

QByteArray Words(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        Put16(out, v);
    }
    return out;
}

// Text in a small font stretched far wider than high, slanted and turned: FreeType
// cannot render such a glyph and Qt went on to copy the image it never made. The text draws,
// within the width a stretched font may have.
TEST(HostileMetafiles, TextStretchedFarWiderThanHighDraws) {
    // 64 pixels high, 3000 wide, a tenth of a degree clockwise, italic.
    QByteArray font = Words({-64, 3000, -1, 0, 400}) + QByteArray("\1\0\0\0\0\0\0\0", 8);
    font += QByteArray("Arial").leftJustified(32, '\0');
    const QByteArray file = Wmf({
        {0x02fb, font},                                                // CreateFontIndirect
        {0x012d, Words({0})},                                          // SelectObject
        {0x0521, Words({6}) + QByteArray("Bravo!") + Words({10, 0})},  // TextOut
    });
    const std::unique_ptr<platform::Graphic> picture = platform::ReadMetafile(file);
    QImage drawn(200, 150, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        picture->Draw(painter, drawn.rect());
    }
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            ink += drawn.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 100);
}

}  // namespace
