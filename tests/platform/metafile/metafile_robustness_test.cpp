// Seeded random damage to valid metafiles: reading and drawing them may refuse the file with
// "MetaFichier incorrect" but never crash, hang or throw anything else.

#include "metafile_builder.h"

#include "platform/metafile/metafile.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace testmeta;

namespace {

// Turns three intact metafiles into a stream of damaged ones and checks how reading and drawing
// cope with them. Seeds builds one file of each kind with many different records, Mutate spoils
// one place in a copy, and the test applies one to four such changes before calling ReadMetafile
// and, if the file is accepted, Size and Draw. One random generator runs through the test and
// Mutate, so each damaged file depends on every draw made before it. Changing a seed's length or
// adding a draw therefore changes the cases that follow.
std::vector<QByteArray> Seeds() {
    const PackedDib dib = MakeDib(DibKind::Rgb24, {{0xffff0000, 0xff00ff00}, {0xff0000ff, 0xff000000}});
    const PackedDib rle = MakeDib(DibKind::Rle8, {{0xffff0000, 0xff00ff00}, {0xff0000ff, 0xff000000}});
    const PackedDib palette = MakeDib(DibKind::Palette4, {{0xffff0000, 0xff00ff00}});

    Wmf wmf = Wmf::Placeable(QRect(0, 0, 200, 150), 96);
    wmf.SetMapMode(8).SetWindowOrg(0, 0).SetWindowExt(200, 150);
    // WMF records carry no index for a new object: creation order gives the pen 0, the brush 1 and
    // the font 2, which the Select and Delete calls rely on.
    wmf.CreatePen(1, 3, Qt::blue).Select(0).CreateBrush(2, Qt::red, 3).Select(1);
    wmf.CreateFont(-20, "Times New Roman", 700, 450).Select(2).SaveDc();
    wmf.Rectangle(10, 10, 100, 80).Ellipse(20, 20, 180, 140).RoundRect(0, 0, 50, 50, 10, 10);
    wmf.ArcRecord(0x0817, QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(0, 50));
    wmf.ArcRecord(0x081a, QRect(50, 50, 100, 100), QPoint(0, 0), QPoint(200, 0));
    wmf.Polygon({{0, 0}, {200, 10}, {100, 150}}).Polyline({{5, 5}, {50, 100}, {190, 20}});
    wmf.PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}, {30, 40}}});
    wmf.MoveTo(0, 0).LineTo(200, 150).RestoreDc(-1).SetTextAlign(6 | 24);
    // The \xe9 is a single byte, so the text has five bytes and needs five advances.
    wmf.TextOut(100, 100, "Bravo !").ExtTextOut(10, 140, "Gagn\xe9", {9, 9, 9, 9, 9});
    wmf.StretchDib(QRect(100, 0, 100, 50), QRect(0, 0, 2, 2), dib.bytes);
    wmf.StretchDib(QRect(0, 100, 50, 50), QRect(0, 0, 2, 2), rle.bytes);
    wmf.DibStretchBlt(QRect(150, 100, 50, 50), QRect(0, 0, 2, 1), palette.bytes);
    // Record takes the words as stored, so these parameters are already last first, unlike those
    // of the helpers.
    wmf.Record(0x0416, {100, 150, 5, 5}).Record(0x0415, {50, 50, 20, 20});
    wmf.Rectangle(0, 0, 200, 150).Delete(1).Delete(0);

    Wmf standard = Wmf::Standard();
    // A negative height with the origin at 1000 makes y count upwards, from 0 at the bottom to
    // 1000 at the top.
    standard.SetWindowExt(1000, -1000).SetWindowOrg(0, 1000).SetViewportExt(500, 500);
    standard.CreateBrush(0, Qt::green).Select(0).Ellipse(100, 100, 900, 900);

    Emf emf(QRect(0, 0, 5080, 2540), QRect(0, 0, 199, 99));
    emf.CreatePen(1, 0x10000 | 0x200, 5, Qt::blue).Select(1).CreateBrush(2, 2, Qt::red, 5);
    emf.Select(2).CreateFont(3, -16, "Arial").Select(3).SaveDc().SetMapMode(8);
    // The window of 400 x 200 on a viewport of 200 x 100 puts two logical units on each pixel
    // until RestoreDc brings back the mapping saved before it.
    emf.SetWindowExt(400, 200).SetViewportExt(200, 100).Rectangle(10, 10, 300, 150);
    emf.Ellipse(0, 0, 400, 200).Pie(QRect(0, 0, 200, 200), QPoint(200, 100), QPoint(0, 0));
    emf.Poly(3, {{0, 0}, {300, 10}, {100, 190}}, true).Poly(4, {{1, 1}, {399, 199}}, false);
    emf.PolyPolygon({{{0, 0}, {50, 0}, {50, 50}}, {{60, 60}, {90, 60}, {90, 90}}}, true);
    emf.RestoreDc(-1).SetWorldTransform(0.8f, 0.2f, -0.2f, 0.8f, 20, 10);
    emf.ExtTextOutW(20, 20, QStringLiteral("Très bien")).MoveTo(0, 0).LineTo(200, 100);
    emf.StretchDiBits(QRect(100, 0, 100, 100), QRect(0, 0, 2, 2), dib.bytes, dib.infoSize);
    emf.BeginPath().MoveTo(10, 10).LineTo(150, 10).LineTo(80, 90).EndPath().FillPath();
    emf.Delete(2).Select(0x80000005).Rectangle(0, 0, 20, 20);
    // Records without a helper of their own: a dashed geometric pen, a curve, an angle arc,
    // a clip region, a clip rectangle, a blit from a bitmap and a world transform change.
    emf.U32Record(95, {4, 0, 0, 0, 0, 0x10001, 3, 0, 0xff, 0, 0}).Select(4);
    Bytes curve;
    // Four words of bounds, then the number of points, which must match the four 16-bit pairs that
    // follow.
    curve.U32(0).U32(0).U32(0).U32(0).U32(4);
    curve.U16(0).U16(0).U16(50).U16(90).U16(100).U16(0).U16(150).U16(90);
    emf.Record(85, curve.Data());
    emf.Record(41, Bytes().I32(100).I32(50).U32(40).F32(30).F32(270).Data());
    // 48 is the number of bytes after the second value: twelve words, of which the last four are
    // the one rectangle.
    emf.U32Record(75, {48, 1, 32, 1, 1, 16, 0, 0, 150, 80, 0, 0, 150, 80});
    emf.U32Record(30, {5, 5, 190, 95});
    Bytes blt;
    blt.U32(0).U32(0).U32(0).U32(0).I32(10).I32(10).I32(40).I32(40).U32(0x00cc0020);
    blt.I32(0).I32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    // Offsets count from the start of the record: 8 bytes of type and size plus 92 bytes of fields
    // up to the bitmap make 100. A field added before the bitmap must raise both offsets.
    blt.U32(100).U32(quint32(dib.infoSize)).U32(100 + quint32(dib.infoSize));
    blt.U32(quint32(dib.bytes.size() - dib.infoSize)).Raw(dib.bytes);
    emf.Record(76, blt.Data());
    emf.Record(36, Bytes().F32(1).F32(0.5f).F32(0).F32(1).F32(0).F32(0).U32(2).Data());
    emf.Ellipse(10, 10, 190, 90);

    return {wmf.Build(), standard.Build(), emf.Build()};
}

// Overwrites a byte, a 16-bit or a 32-bit field with a value that stresses sizes and counts.
void Mutate(QByteArray& file, std::mt19937& random) {
    static const quint32 interesting[] = {0,          1,       2,      3,         0x7f,       0x80,
                                          0xff,       0x7fff,  0x8000, 0xffff,    0x7fffffff, 0x80000000,
                                          0xffffffff, 0x10000, 100000, 0x00cc0020};
    // Out of ten draws, one cuts the file, four change a single byte and five write one of the
    // values above.
    std::uniform_int_distribution<int> kind(0, 9);
    // The file must not be empty, or the range would run from 0 to -1, which the distribution does
    // not allow. The caller checks this before each call.
    const qsizetype at = std::uniform_int_distribution<qsizetype>(0, file.size() - 1)(random);
    switch (kind(random)) {
    case 0:
        file.truncate(at);
        return;
    case 1:
    case 2:
    case 3:
    case 4:
        file[at] = char(random() & 0xff);
        return;
    default: {
        const quint32 value = interesting[random() % std::size(interesting)];
        const int width = random() % 2 == 0 ? 2 : 4;
        // Writes the low byte first, as the formats store numbers, and stops at the end of the
        // file, so a mutation never makes it longer. With a width of 2, 0x10000 is written as two
        // zero bytes.
        for (int i = 0; i < width && at + i < file.size(); ++i) {
            file[at + i] = char((value >> (8 * i)) & 0xff);
        }
        return;
    }
    }
}

// Thousands of damaged files: each is refused with the one message or read and drawn.
TEST(MetafileRobustness, DamagedFilesNeverCrash) {
    // The fixed seed makes a failure repeat with the same standard library; another library may
    // map the same numbers to other positions.
    std::mt19937 random(20240611);
    const std::vector<QByteArray> seeds = Seeds();
    QImage image(48, 32, QImage::Format_RGB32);
    int drawn = 0;
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        QByteArray file = seeds[std::size_t(i) % seeds.size()];
        const int mutations = 1 + int(random() % 4);
        // A cut at position 0 leaves nothing to mutate, but the empty file still goes to the
        // reader.
        for (int m = 0; m < mutations && !file.isEmpty(); ++m) {
            Mutate(file, random);
        }
        std::unique_ptr<platform::Graphic> graphic;
        try {
            // Only reading is inside the try block: an exception from Draw fails the test even if
            // it is a platform::Error, because a bad file has to be refused before drawing starts.
            graphic = platform::ReadMetafile(file);
        } catch (const platform::Error& e) {
            ASSERT_STREQ(e.what(), "MetaFichier incorrect");
            ++refused;
            continue;
        }
        const QSize size = graphic->Size();
        // An accepted file must report a usable size whatever its header says; the assertions end
        // the test before Draw sees a size outside 1 to 16384.
        ASSERT_GE(size.width(), 1);
        ASSERT_GE(size.height(), 1);
        ASSERT_LE(size.width(), 16384);
        ASSERT_LE(size.height(), 16384);
        image.fill(Qt::white);
        QPainter painter(&image);
        graphic->Draw(painter, image.rect());
        ++drawn;
    }
    // Both outcomes must have been exercised for the test to mean anything.
    EXPECT_GT(drawn, 200);
    EXPECT_GT(refused, 200);
}

}  // namespace
