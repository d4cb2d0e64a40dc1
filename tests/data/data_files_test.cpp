// The pictures the build draws: their formats and sizes as the game reads them, their content at
// a glance, the built-in pictures, the twins of every picture for high-density screens, the
// desktop icons; and the same bytes from one run of the generator to the next.

#include "data_files.h"

#include "data/embedded.h"
#include "platform/fnv1a/fnv1a.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The folder the build writes the built-in pictures into as plain files. The other tests reach
// those pictures through the embedded:: paths; this folder serves the last test, which compares it
// with a fresh run of the generator.
const QString EmbeddedFolder = QStringLiteral(VOSTREL_EMBEDDED_DIR);

// JPEG stores its numbers high byte first, unlike the BMP fields read with U16() and U32(). Bytes
// 01 90 give 1 * 256 + 144 = 400. The casts to unsigned char come first because a plain char may
// be signed, and 0xFF would then widen to -1 and fill the upper bits. The caller makes sure that
// at + 1 lies within the bytes.
std::uint32_t Big16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1]));
}

// A BMP's width and height are signed, and a negative height means rows stored top-down. Read as
// unsigned, such a height would pass for a huge positive one.
std::int32_t S32(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

// Seventeen names, 1 to 12 and 100 to 104. The frame tests, the twins and the generator's expected
// file list all build on this, so a frame added to or dropped from the generator has to be matched
// here. The twins' test relies on the four-character ".bmp" ending.
std::vector<QString> FrameNames() {
    std::vector<QString> names;
    for (int n = 1; n <= 12; ++n) {
        names.push_back(QStringLiteral("vostrel%1.bmp").arg(n));
    }
    for (int n = 100; n <= 104; ++n) {
        names.push_back(QStringLiteral("vostrel%1.bmp").arg(n));
    }
    return names;
}

// Checks the headers of a 24-bit bottom-up BMP against the file and returns its size.
QSize CheckBmpHeaders(const QString& name) {
    const QByteArray bytes = ReadAll(Bitmap(name));
    SCOPED_TRACE(name.toStdString());
    // The fields read below lie within the first 54 bytes, so a shorter file stops here. The empty
    // QSize returned has sides of -1, which makes the caller's own size check fail too.
    if (bytes.size() < 54) {
        ADD_FAILURE() << "too short";
        return {};
    }
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    // 14 bytes of file header and 40 of info header: the pixels follow at once, with no palette
    // between.
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 14), 40u);  // BITMAPINFOHEADER
    const std::int32_t width = S32(bytes, 18);
    const std::int32_t height = S32(bytes, 22);
    EXPECT_GT(height, 0) << "rows are stored bottom-up";
    EXPECT_EQ(U16(bytes, 26), 1u);
    EXPECT_EQ(U16(bytes, 28), 24u);
    EXPECT_EQ(U32(bytes, 30), 0u);  // uncompressed
    // Rows are padded to a multiple of 4 bytes. A frame 255 pixels wide needs 765 bytes, (765 + 3)
    // & ~3 = 768 a row; with 319 rows that is 244992 bytes of pixels and a file of 245046.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    EXPECT_EQ(U32(bytes, 34), stride * static_cast<std::uint32_t>(height));
    // An exact match: neither a cut-off last row nor extra bytes after the pixels would pass.
    EXPECT_EQ(static_cast<std::uint32_t>(bytes.size()), 54 + stride * static_cast<std::uint32_t>(height));
    return {width, height};
}

// Colours are compared with their alpha, so the same red, green and blue at two opacities count as
// two. In a palette picture the colours looked up are counted, not the indexes.
int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// The share of pixels that the predicate picks.
template <typename Pick>
double Share(const QImage& image, Pick pick) {
    int picked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QColor made from a QRgb drops the alpha, so a see-through pixel is judged by the
            // colour stored under it.
            picked += pick(QColor(image.pixel(x, y))) ? 1 : 0;
        }
    }
    // The share is of the whole picture, see-through pixels included, so the image must not be
    // empty.
    return static_cast<double>(picked) / (image.width() * image.height());
}

TEST(Frames, AreFullSizeBottomUpBitmapsOfTheMeadow) {
    for (const QString& name : FrameNames()) {
        SCOPED_TRACE(name.toStdString());
        // The headers are read from the raw bytes because QImage also loads other kinds of BMP,
        // such as top-down ones, and would hide the difference.
        EXPECT_EQ(CheckBmpHeaders(name), QSize(255, 319));
        const QImage frame(Bitmap(name));
        ASSERT_FALSE(frame.isNull());
        EXPECT_GT(DistinctColours(frame), 500) << "a drawn picture, not a flat fill";
        // Sky at the top, grass at the bottom: the rows are in the right order.
        const QColor sky = frame.pixelColor(128, 2);
        const QColor grass = frame.pixelColor(128, 316);
        EXPECT_GT(sky.blue(), sky.red());
        EXPECT_GT(grass.green(), grass.red());
        EXPECT_GT(grass.green(), grass.blue());
    }
}

TEST(Frames, AreEachDifferent) {
    const std::vector<QString> names = FrameNames();
    std::vector<QImage> frames;
    for (const QString& name : names) {
        frames.emplace_back(Bitmap(name));
    }
    // Each pair is compared once, 17 * 16 / 2 = 136 of them, by pixels and not by file bytes. Two
    // frames that failed to load are both null and so count as equal, which fails here.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            EXPECT_NE(frames[i], frames[j]) << names[i].toStdString() << " and " << names[j].toStdString();
        }
    }
}

TEST(Glyphs, FitTheValidateButtonAndShowTheirSign) {
    struct Case {
        const char* name;
        bool (*sign)(const QColor&);
    };
    // The predicates capture nothing, so they convert to the plain function pointers of Case. For
    // btn1, a pixel (40, 160, 60) counts as part of the sign: 160 is above 40 + 60 and above 60 +
    // 40.
    const Case cases[] = {
        {"btn1.bmp", [](const QColor& c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 40; }},
        {"btn2.bmp", [](const QColor& c) { return c.red() > 200 && c.red() > c.green() + 50 && c.blue() < 100; }},
    };
    for (const Case& glyphCase : cases) {
        const QString name = QString::fromLatin1(glyphCase.name);
        SCOPED_TRACE(glyphCase.name);
        const QSize size = CheckBmpHeaders(name);
        EXPECT_LE(size.width(), 57);
        EXPECT_LE(size.height(), 49);
        EXPECT_GE(size.width(), 45) << "the glyph fills most of the button";
        EXPECT_GE(size.height(), 38);
        const QImage glyph(Bitmap(name));
        ASSERT_FALSE(glyph.isNull());
        // The sign must cover more than 12% of the glyph: for one of 50 x 45 pixels, more than 270
        // of the 2250.
        EXPECT_GT(Share(glyph, glyphCase.sign), 0.12);
        // The corners are the button's own face colour, whichever pixel is taken as transparent.
        EXPECT_EQ(glyph.pixelColor(0, glyph.height() - 1), QColor(0xF0, 0xF0, 0xF0));
    }
}

// The marker segments of a JPEG file up to the start of the scan: each marker with its payload.
std::vector<std::pair<int, QByteArray>> JpegSegments(const QByteArray& bytes) {
    std::vector<std::pair<int, QByteArray>> segments;
    if (bytes.size() < 2 || bytes.left(2) != QByteArray("\xFF\xD8", 2)) {
        ADD_FAILURE() << "no start of image";
        return segments;
    }
    qsizetype at = 2;
    // Four bytes are needed for a marker and its length. A byte other than 0xFF where a marker
    // should start ends the walk, with the segments found so far returned.
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(bytes[at + 1]);
        // The length counts its own two bytes but not the two of the marker. With a length of 16
        // at offset 2, the payload is the 14 bytes from offset 6 and the next marker stands at 2 +
        // 2 + 16 = 20.
        const auto length = static_cast<qsizetype>(Big16(bytes, at + 2));
        segments.emplace_back(marker, bytes.mid(at + 4, length - 2));
        // Compressed data follows the scan header without lengths to step by, so the walk cannot
        // go on past it.
        if (marker == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    return segments;
}

TEST(Reward, IsABaselineJpegOfItsSize) {
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {{"wolf.jpg", {600, 400}}, {"wolf@2x.jpg", {1200, 800}}};
    for (const Case& reward : cases) {
        SCOPED_TRACE(reward.name);
        const QByteArray bytes = ReadAll(Bitmap(QString::fromLatin1(reward.name)));
        int frameMarker = 0;
        for (const auto& [marker, payload] : JpegSegments(bytes)) {
            // Frame headers use the markers 0xC0 to 0xCF except these three, which stand for
            // Huffman tables, a reserved code and arithmetic coding settings. Accepting any frame
            // kind here lets the check after the loop report a progressive file by its marker.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                frameMarker = marker;
                // The payload starts with one byte of sample precision, then the height, then the
                // width, two bytes each: five bytes are needed before the reads below.
                ASSERT_GE(payload.size(), 5);
                EXPECT_EQ(Big16(payload, 1), static_cast<std::uint32_t>(reward.size.height()));
                EXPECT_EQ(Big16(payload, 3), static_cast<std::uint32_t>(reward.size.width()));
                break;
            }
        }
        // Stays 0 when no frame header was found, which fails as well.
        EXPECT_EQ(frameMarker, 0xC0) << "baseline DCT";

        // The format is named so that a picture of another kind under a .jpg name does not load.
        const QImage picture = QImage::fromData(bytes, "JPG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), reward.size);
        EXPECT_GT(DistinctColours(picture), 2000);
    }
}

TEST(Embedded, PicturesLoadAtTheirSizesAndDepths) {
    struct Case {
        const char* path;
        QSize size;
        int maxColours;  // 0: full colour
    };
    const Case cases[] = {
        {embedded::Icon, {32, 32}, 16},    {embedded::Picture, {250, 315}, 256}, {embedded::Glyph, {100, 100}, 0},
        {embedded::Reward, {262, 229}, 0}, {embedded::Logo, {57, 57}, 0},
    };
    for (const Case& picture : cases) {
        SCOPED_TRACE(picture.path);
        const QImage image(QString::fromLatin1(picture.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), picture.size);
        if (picture.maxColours > 0) {
            EXPECT_EQ(image.format(), QImage::Format_Indexed8);
            EXPECT_LE(image.colorCount(), picture.maxColours);
            // More than half the palette in use means the depth is really needed: 9 to 16 colours
            // for the icon, 129 to 256 for the picture. Both load as Indexed8, so the size of the
            // colour table is what tells them apart.
            EXPECT_GT(image.colorCount(), picture.maxColours / 2);
        }
    }
    // The icon is see-through around the head; the glyph is opaque 24-bit colour.
    const QImage icon(QString::fromLatin1(embedded::Icon));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(icon.pixel(16, 18)), 0);
    EXPECT_FALSE(QImage(QString::fromLatin1(embedded::Glyph)).hasAlphaChannel());
}

TEST(Twins, AreMarkedWithTheFnv1aHash) {
    // Test vectors published with FNV.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}};
    // The next test computes its expected marks with this same function, so it is first held to
    // known values. The empty text gives the hash's starting value, with no byte mixed in.
    for (const auto& [text, hash] : cases) {
        EXPECT_EQ(platform::Fnv1a(QByteArray(text)), hash) << '"' << text << '"';
    }
}

// A picture at half its width and height, each pixel the mean of a 2 x 2 block, premultiplied.
QImage HalfSize(const QImage& image) {
    // Premultiplied, a transparent pixel adds no colour to the mean. One opaque red pixel among
    // three transparent ones gives red (255 + 2) / 4 = 64 and alpha 64: still pure red, at a
    // quarter of the opacity.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage half(source.width() / 2, source.height() / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            const QRgb block[] = {source.pixel(2 * x, 2 * y), source.pixel(2 * x + 1, 2 * y),
                                  source.pixel(2 * x, 2 * y + 1), source.pixel(2 * x + 1, 2 * y + 1)};
            int sums[4] = {};
            for (QRgb p : block) {
                sums[0] += qRed(p);
                sums[1] += qGreen(p);
                sums[2] += qBlue(p);
                sums[3] += qAlpha(p);
            }
            // Adding 2 rounds to the nearest value instead of down; the largest sum, 4 * 255 =
            // 1020, still gives 255.
            half.setPixel(x, y, qRgba((sums[0] + 2) / 4, (sums[1] + 2) / 4, (sums[2] + 2) / 4, (sums[3] + 2) / 4));
        }
    }
    return half;
}

// The mean absolute difference of two pictures of one size over red, green, blue and alpha
// (premultiplied), from 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
    // Both are brought to one format, so palette, 24-bit and see-through pictures can be compared.
    // The loops run over the first picture's size, so the second must be at least as large.
    const QImage first = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                     std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // The total is spread over four channels: pictures that differ by 8 in red alone at every
    // pixel are 8 / 4 = 2.0 apart.
    return total / (4.0 * first.width() * first.height());
}

TEST(Twins, AreTheSamePictureAtTwiceTheSizeTiedToTheirOrdinaryFile) {
    // Where a twin carries the hash of its ordinary file: in a BMP's reserved header bytes, in a
    // JPEG comment, or nowhere for the built-in pictures.
    enum class Mark { None, Bmp, Jpeg };
    struct Case {
        QString ordinary;
        QString twin;
        Mark mark;
        // The largest mean difference between the twin brought back to the ordinary size and the
        // ordinary picture. Twins drawn afresh come within 0.5 (lossless) or 1.7 (JPEG; the logo,
        // whose small text is set at whole pixel sizes), while the two closest different frames,
        // 1 and 2, are 4.5 apart.
        double tolerance = 2.0;
    };
    std::vector<Case> cases;
    QStringList bitmaps = {QStringLiteral("btn1"), QStringLiteral("btn2")};
    for (const QString& frame : FrameNames()) {
        // Drops ".bmp", so that "@2x" can go between the name and the ending.
        bitmaps << frame.chopped(4);
    }
    for (const QString& name : bitmaps) {
        cases.push_back({Bitmap(name + QStringLiteral(".bmp")), Bitmap(name + QStringLiteral("@2x.bmp")), Mark::Bmp});
    }
    cases.push_back({Bitmap(QStringLiteral("wolf.jpg")), Bitmap(QStringLiteral("wolf@2x.jpg")), Mark::Jpeg});
    const std::pair<const char*, const char*> builtIn[] = {{embedded::Picture, embedded::PictureAt2x},
                                                           {embedded::Glyph, embedded::GlyphAt2x},
                                                           {embedded::Reward, embedded::RewardAt2x},
                                                           {embedded::Logo, embedded::LogoAt2x}};
    for (const auto& [ordinary, twin] : builtIn) {
        cases.push_back({QString::fromLatin1(ordinary), QString::fromLatin1(twin), Mark::None});
    }
    // The 16-colour icon is either opaque or transparent, so halving its twin softens its edge:
    // 3.4 apart when right.
    cases.push_back({QString::fromLatin1(embedded::Icon), QString::fromLatin1(embedded::IconAt2x), Mark::None, 4.0});

    for (const Case& pair : cases) {
        SCOPED_TRACE(pair.twin.toStdString());
        // The bytes are read first and decoded from memory, because the hash is taken over the
        // file as stored, headers included.
        const QByteArray ordinaryBytes = ReadAll(pair.ordinary);
        const QByteArray twinBytes = ReadAll(pair.twin);
        const QImage ordinary = QImage::fromData(ordinaryBytes);
        const QImage twin = QImage::fromData(twinBytes);
        ASSERT_FALSE(ordinary.isNull());
        ASSERT_FALSE(twin.isNull());
        EXPECT_EQ(twin.size(), ordinary.size() * 2);
        EXPECT_EQ(twin.format(), ordinary.format()) << "the same colour depth";
        // A picture without a palette has an empty table, so two full-colour pictures pass this
        // too.
        EXPECT_EQ(twin.colorTable(), ordinary.colorTable()) << "the same palette, if any";

        const std::uint32_t hash = platform::Fnv1a(ordinaryBytes);
        if (pair.mark == Mark::Bmp) {
            // CheckBmpHeaders() puts the bitmap folder in front of the name itself, so the prefix
            // Bitmap() adds is first cut off the full path.
            EXPECT_EQ(CheckBmpHeaders(pair.twin.mid(Bitmap({}).size())), twin.size());
            EXPECT_EQ(U32(ordinaryBytes, 6), 0u) << "an ordinary bitmap keeps its reserved fields at 0";
            // The two 16-bit reserved fields at offsets 6 and 8 are read as one little-endian
            // number holding the whole hash.
            EXPECT_EQ(U32(twinBytes, 6), hash);
        } else if (pair.mark == Mark::Jpeg) {
            QByteArrayList comments;
            for (const auto& [marker, payload] : JpegSegments(twinBytes)) {
                if (marker == 0xFE) {
                    comments << payload;
                }
            }
            // Lower-case hexadecimal padded to eight digits: a hash of 0xE40C would read 0000e40c.
            // Comparing whole lists also demands that this be the file's one comment before the
            // scan.
            const QByteArray mark = "vostrel-1x-fnv1a=" + QByteArray::number(hash, 16).rightJustified(8, '0');
            EXPECT_EQ(comments, QByteArrayList{mark});
        }

        // Drawn afresh, not enlarged: the twin brought back to the ordinary size is the same picture.
        EXPECT_LT(MeanDifference(HalfSize(twin), ordinary), pair.tolerance);
    }
}

// The order matters: the first icon test pairs these by index with embedded::WindowIcons.
const int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The desktop theme's icons: the game's, and the parents' program's.
const QString GameIcon = QStringLiteral("vostrel");
const QString ParentsIcon = QStringLiteral("io.github.vostrel.Vostrel.Parents");

// The size is a folder name, from SizeFolder() or "scalable", and also decides the ending:
// "vostrel" at "48x48" gives icons/hicolor/48x48/apps/vostrel.png under the run folder.
QString ThemeIcon(const QString& name, const QString& size) {
    return RunFolder + QStringLiteral("/icons/hicolor/%1/apps/").arg(size) + name +
           (size == QStringLiteral("scalable") ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

// One arg() call fills both places, as they bear the same number: 48 gives "48x48".
QString SizeFolder(int size) {
    return QStringLiteral("%1x%1").arg(size);
}

TEST(Icons, AreDrawnAtEveryDesktopSizeSeeThroughAroundTheHead) {
    // Must stop the test when it fails, since the loop uses one index for both arrays.
    ASSERT_EQ(std::size(embedded::WindowIcons), std::size(IconSizes));
    for (std::size_t i = 0; i < std::size(IconSizes); ++i) {
        const int size = IconSizes[i];
        // The desktop theme's icons, and the window's own.
        for (const QString& path : {ThemeIcon(GameIcon, SizeFolder(size)), ThemeIcon(ParentsIcon, SizeFolder(size)),
                                    QString::fromLatin1(embedded::WindowIcons[i])}) {
            SCOPED_TRACE(path.toStdString());
            const QImage icon(path);
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(icon.size(), QSize(size, size));
            EXPECT_TRUE(icon.hasAlphaChannel());
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "a transparent corner";
            // A point a little below the centre: (8, 9) at size 16, (128, 153) at 256. Multiplying
            // before dividing matters, as 6 / 10 in integers is 0.
            EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 6 / 10)), 255) << "an opaque face";
            EXPECT_GE(DistinctColours(icon), 12) << "drawn, with shading";
        }
    }
}

TEST(Icons, ParentsIconIsTheGamesHeadWithAChartOfItsOwn) {
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QImage game(ThemeIcon(GameIcon, SizeFolder(size)));
        const QImage parents(ThemeIcon(ParentsIcon, SizeFolder(size)));
        ASSERT_FALSE(game.isNull() || parents.isNull());
        EXPECT_GT(MeanDifference(game, parents), 10.0) << "told apart from the game's icon";
        // The head's colour fills much of both; the chart's white card only the parents' one.
        const auto orange = [](const QColor& c) {
            return c.red() > 200 && c.green() > 100 && c.green() < 200 && c.blue() < 120;
        };
        const auto white = [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
        // The bound is relative to the game's icon because the chart may hide part of the head.
        EXPECT_GT(Share(parents, orange), 0.5 * Share(game, orange));
        // At size 16, of 256 pixels, this asks for at least 6 white ones, while the game's icon
        // may have 2 at most.
        EXPECT_GT(Share(parents, white), 0.02);
        EXPECT_LT(Share(game, white), 0.01);
    }
}

TEST(Icons, ScalableIconsAreValidSvgDrawingThe256PixelIcons) {
    for (const QString& name : {GameIcon, ParentsIcon}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray svg = ReadAll(ThemeIcon(name, QStringLiteral("scalable")));
        QXmlStreamReader xml(svg);
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        // Reading on to the end finds malformed XML anywhere in the file, not just before the
        // first element. An error also makes atEnd() true, so the loop ends.
        while (!xml.atEnd()) {
            xml.readNext();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();

        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 256, 256));
        QImage drawn(256, 256, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing leaves some of them see-through, so
        // it must start out transparent.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        // The same drawing: well under 0.1 apart when right.
        EXPECT_LT(MeanDifference(drawn, QImage(ThemeIcon(name, SizeFolder(256)))), 0.5);
    }
}

// Paths are relative to the folder, so two folders can be compared name by name, and sorted, as
// the iterator promises no order.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The ASSERT macros need a function returning void, and a failed one leaves this function but not
// the test that called it.
void Generate(const QString& run, const QString& embeddedFolder) {
    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the generator draw where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In a build with the address sanitizer, a leak reported at exit would change the exit code
    // and fail the check below. This replaces whatever options the variable held.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    generator.setProcessEnvironment(environment);
    generator.start(QStringLiteral(VOSTREL_DATAGEN), {run, embeddedFolder});
    // Two minutes at most; false also when the program could not be started. The exit code means
    // something only after a normal exit, hence the order of the three checks.
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
}

void ExpectSameFiles(const QString& expected, const QString& actual, const QStringList& names) {
    for (const QString& name : names) {
        // Compared inside EXPECT_TRUE so that a failure prints the file's name instead of the
        // bytes of both files.
        EXPECT_TRUE(ReadAll(expected + QLatin1Char('/') + name) == ReadAll(actual + QLatin1Char('/') + name))
            << name.toStdString() << " differs between " << expected.toStdString() << " and " << actual.toStdString();
    }
}

TEST(Generator, WritesTheSameBytesAtEveryRun) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    Generate(first.filePath(QStringLiteral("run")), first.filePath(QStringLiteral("embedded")));
    Generate(second.filePath(QStringLiteral("run")), second.filePath(QStringLiteral("embedded")));

    const QStringList runFiles = FilesUnder(first.filePath(QStringLiteral("run")));
    // Every picture with its twin at twice the size, and the sounds.
    const auto withTwins = [](const QStringList& pictures) {
        QStringList files;
        for (const QString& picture : pictures) {
            const qsizetype dot = picture.lastIndexOf(QLatin1Char('.'));
            files << picture << picture.left(dot) + QStringLiteral("@2x") + picture.mid(dot);
        }
        return files;
    };
    QStringList pictures = {QStringLiteral("btn1.bmp"), QStringLiteral("btn2.bmp"), QStringLiteral("wolf.jpg")};
    for (const QString& frame : FrameNames()) {
        pictures << frame;
    }
    QStringList expected = withTwins(pictures) + QStringList{"cais.wav", "bag.wav", "nucl.wav", "vais.wav"};
    for (QString& name : expected) {
        name.prepend(QStringLiteral("bitmap/"));
    }
    QStringList expectedEmbedded = withTwins({"glyph.png", "icon.png", "logo.png", "picture.png", "reward.png"});
    for (const QString& icon : {GameIcon, ParentsIcon}) {
        for (int size : IconSizes) {
            expected << QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon);
        }
        expected << QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(icon);
    }
    for (int size : IconSizes) {
        // The 32-pixel icon is already in the list as icon.png, so it has no numbered file.
        if (size != 32) {
            expectedEmbedded << QStringLiteral("icon-%1.png").arg(size);
        }
    }
    expected.sort();
    // The lists must match exactly, so an unexpected file fails as much as an absent one: 20
    // pictures with their twins, 4 sounds and 16 theme icons, 60 in all.
    EXPECT_EQ(runFiles, expected);
    const QStringList embeddedFiles = FilesUnder(first.filePath(QStringLiteral("embedded")));
    expectedEmbedded.sort();
    EXPECT_EQ(embeddedFiles, expectedEmbedded);

    ExpectSameFiles(first.filePath(QStringLiteral("run")), second.filePath(QStringLiteral("run")), runFiles);
    ExpectSameFiles(first.filePath(QStringLiteral("embedded")), second.filePath(QStringLiteral("embedded")),
                    embeddedFiles);
    // And the build's own output is what a fresh run gives.
    ExpectSameFiles(first.filePath(QStringLiteral("run")), RunFolder, runFiles);
    // Fails when the build's files are out of date, or when the generator's output depends on
    // where or when it ran.
    ExpectSameFiles(first.filePath(QStringLiteral("embedded")), EmbeddedFolder, embeddedFiles);
}

}  // namespace
