// Metafiles made here record by record, drawn into images and checked pixel by pixel.

#include "metafile_builder.h"

#include "platform/metafile/metafile.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace testmeta;

namespace {

// Builds WMF and EMF files, plays them through Render or platform::ReadMetafile, and compares
// chosen pixels, ink counts, sizes or error messages with what the records ask for. RedPicture,
// RedEmf and StandardRed return builders with a null pen and a red brush already selected, so a
// case mostly adds its own mapping and shape and looks for pure red against white. Their objects
// occupy table slots, so a test that creates more must count on from them. The parameterized
// suites share one check per suite, and their cases hold only the input and the expected result.
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);
// Alpha is part of the value: QImage::pixel and QColor::rgb both give ff for opaque colours, so
// whole pixels can be compared directly.
constexpr QRgb WhitePixel = 0xffffffff;
// The high bit marks a stock object in an EMF, which is selected without being created and takes
// no slot in the table.
constexpr quint32 NullPen = 0x80000008;

// A placeable picture of 100 x 100 units at 96 per inch: drawn into a 100 x 100 image, one
// unit is one pixel. Objects: 0 a null pen, 1 a red brush.
Wmf RedPicture() {
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    // The null pen matters: without it the default pen would draw an outline around each shape.
    // The two objects fill slots 0 and 1, so the next one created gets 2.
    wmf.CreatePen(5, 0, Qt::black).Select(0).CreateBrush(0, Red).Select(1);
    return wmf;
}

// The same for an EMF of 100 device pixels: a null pen and a red brush at index 1.
Emf RedEmf() {
    Emf emf(QRect(0, 0, 2540, 2540), QRect(0, 0, 100, 100));
    // An EMF names the slot in the record that creates the object, and slot 0 is reserved for the
    // metafile itself, so the first brush is 1.
    emf.Select(NullPen).CreateBrush(1, 0, Red).Select(1);
    return emf;
}

// The match is exact, so p must lie inside the image and far enough from an edge that no blended
// pixel is read.
bool IsColour(const QImage& image, QPoint p, QColor colour) {
    return image.pixel(p) == colour.rgb();
}

// Whether colour appears within a pixel of p: aliased lines may land on either side.
bool NearColour(const QImage& image, QPoint p, QColor colour) {
    // p must be at least one pixel away from the image's border, since all eight neighbours may be
    // read too.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixel(p + QPoint(dx, dy)) == colour.rgb()) {
                return true;
            }
        }
    }
    return false;
}

// A test's name from its case's description.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores here and requires unique names, so
    // two descriptions must not differ in punctuation alone. For example, "wmf pie, counter"
    // becomes "wmf_pie__counter".
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

// Reads the file without drawing it and returns either the error's message or "accepted". An
// exception of another type is not caught and fails the calling test.
std::string Expect(const QByteArray& file) {
    try {
        platform::ReadMetafile(file);
    } catch (const platform::Error& e) {
        return e.what();
    }
    return "accepted";
}

// The file is a function so that it is built inside the test that uses it. Points are pixels of
// the 100 x 100 image Render makes by default, red ones inside the shape and white ones outside.
struct ShapeCase {
    const char* name;
    std::function<QByteArray()> file;
    std::vector<QPoint> red;
    std::vector<QPoint> white;
};

// GoogleTest finds this by argument type and prints the name; otherwise it would dump the bytes of
// the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

// Each filled shape paints its inside with the brush and nothing outside.
TEST_P(Shapes, FillInsideOnly) {
    const ShapeCase& c = GetParam();
    const QImage image = Render(c.file());
    for (const QPoint& p : c.red) {
        EXPECT_TRUE(IsColour(image, p, Red)) << c.name << " at " << p.x() << "," << p.y();
    }
    for (const QPoint& p : c.white) {
        EXPECT_EQ(image.pixel(p), WhitePixel) << c.name << " at " << p.x() << "," << p.y();
    }
}

// Since one unit is one pixel, the points can be read straight off the coordinates. They stay a
// little away from the edges: the rectangle from 20 to 80 is probed at 22 and 77.
INSTANTIATE_TEST_SUITE_P(
    Metafile, Shapes,
    testing::Values(
        ShapeCase{"wmf rectangle",
                  [] { return RedPicture().Rectangle(20, 20, 80, 80).Build(); },
                  {{50, 50}, {22, 22}, {77, 77}},
                  {{10, 10}, {90, 50}, {50, 90}}},
        ShapeCase{"wmf ellipse",
                  [] { return RedPicture().Ellipse(0, 0, 100, 100).Build(); },
                  {{50, 50}, {50, 4}, {4, 50}},
                  {{4, 4}, {95, 95}}},
        ShapeCase{"wmf round rectangle",
                  [] { return RedPicture().RoundRect(0, 0, 100, 100, 60, 60).Build(); },
                  {{50, 2}, {50, 50}},
                  {{2, 2}, {97, 97}}},
        ShapeCase{"wmf polygon",
                  [] {
                      // The long side is the line x + y = 100: (5, 80) adds up to 85 and is
                      // inside, (60, 60) adds up to 120 and is outside.
                      return RedPicture().Polygon({{0, 0}, {100, 0}, {0, 100}}).Build();
                  },
                  {{20, 20}, {5, 80}},
                  {{80, 80}, {60, 60}}},
        ShapeCase{"wmf poly-polygon with a hole",
                  [] {
                      // No fill mode is set, so the default alternate rule applies: (50, 50) lies
                      // inside both squares and stays empty, while (80, 50) lies inside the outer
                      // one only.
                      return RedPicture()
                          .PolyPolygon(
                              {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})
                          .Build();
                  },
                  {{20, 20}, {80, 50}},
                  {{50, 50}, {5, 5}}},
        ShapeCase{"wmf poly-polygon filled by winding",
                  [] {
                      // Both squares run in the same direction, so the centre has a winding number
                      // of 2 and is filled. Reversing one of them would bring it to 0 and open the
                      // hole again.
                      return RedPicture()
                          .SetPolyFillMode(2)
                          .PolyPolygon(
                              {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})
                          .Build();
                  },
                  {{20, 20}, {50, 50}},
                  {{5, 5}}},
        ShapeCase{"wmf pie, counter-clockwise from the start",
                  [] {
                      // QRect::right() and bottom() are one less than the edge, 99 here, so the
                      // adjustment makes the stored box end at 100. From the centre (50, 50) the
                      // start lies due right and the end straight up, which leaves the top right
                      // quarter.
                      return RedPicture()
                          .ArcRecord(0x081a, QRect(0, 0, 100, 100).adjusted(0, 0, 1, 1), QPoint(100, 50), QPoint(50, 0))
                          .Build();
                  },
                  {{70, 30}, {90, 45}},
                  {{30, 30}, {30, 70}, {70, 70}}},
        ShapeCase{"wmf chord",
                  [] {
                      // The same arc closed by a straight line from (100, 50) to (50, 0). Inside
                      // means x - y above 50: (80, 20) gives 60, while (60, 40) gives 20 and would
                      // be red only in a pie.
                      return RedPicture()
                          .ArcRecord(0x0830, QRect(0, 0, 100, 100).adjusted(0, 0, 1, 1), QPoint(100, 50), QPoint(50, 0))
                          .Build();
                  },
                  {{80, 20}},
                  {{60, 40}, {30, 70}}},
        ShapeCase{"emf rectangle",
                  [] { return RedEmf().Rectangle(20, 20, 80, 80).Build(); },
                  {{50, 50}, {22, 22}, {77, 77}},
                  {{10, 10}, {90, 50}}},
        ShapeCase{"emf ellipse",
                  [] { return RedEmf().Ellipse(0, 0, 100, 100).Build(); },
                  {{50, 50}, {50, 4}},
                  {{4, 4}, {95, 95}}},
        ShapeCase{"emf 16-bit polygon",
                  [] {
                      return RedEmf().Poly(3, {{0, 0}, {100, 0}, {0, 100}}, true).Build();
                  },
                  {{20, 20}},
                  {{80, 80}}},
        ShapeCase{"emf 32-bit polygon",
                  [] {
                      // The same triangle as in the 16-bit case, so both point sizes must lead to
                      // the same pixels.
                      return RedEmf().Poly(3, {{0, 0}, {100, 0}, {0, 100}}, false).Build();
                  },
                  {{20, 20}},
                  {{80, 80}}},
        ShapeCase{"emf 16-bit poly-polygon",
                  [] {
                      // As in the WMF case without a fill mode, the inner square stays a hole.
                      return RedEmf()
                          .PolyPolygon(
                              {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}},
                              true)
                          .Build();
                  },
                  {{20, 20}},
                  {{50, 50}}},
        ShapeCase{"emf 32-bit poly-polygon",
                  [] {
                      // With a single ring there is no hole, so the centre must be red.
                      return RedEmf().PolyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}}, false).Build();
                  },
                  {{20, 20}, {50, 50}},
                  {{5, 5}}},
        ShapeCase{"emf pie",
                  [] { return RedEmf().Pie(QRect(0, 0, 100, 100), QPoint(100, 50), QPoint(50, 0)).Build(); },
                  {{70, 30}},
                  {{30, 30}, {30, 70}, {70, 70}}},
        ShapeCase{
            "emf path filled",
            [] { return RedEmf().BeginPath().MoveTo(0, 0).LineTo(100, 0).LineTo(0, 100).EndPath().FillPath().Build(); },
            {{20, 20}},
            {{80, 80}}}),
    CaseName<ShapeCase>);

// Lines follow the pen: its colour along the line, its width across it, nothing beside it.
TEST(Metafile, LinesUseTheSelectedPen) {
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    // A line one pixel wide may fall on either side of its coordinate, so the thin lines are
    // checked with NearColour.
    wmf.CreatePen(0, 1, Blue).Select(0).MoveTo(10, 20).LineTo(90, 20);
    wmf.Polyline({{10, 40}, {90, 40}, {90, 90}});
    // The second pen takes slot 1. Ten pixels wide around y = 70, it reaches from about 65 to 75,
    // so 66 and 74 are green and 78 is white.
    wmf.CreatePen(0, 10, Green).Select(1).MoveTo(10, 70).LineTo(70, 70);
    const QImage image = Render(wmf.Build());
    EXPECT_TRUE(NearColour(image, {50, 20}, Blue));
    EXPECT_TRUE(NearColour(image, {50, 40}, Blue));
    EXPECT_TRUE(NearColour(image, {90, 60}, Blue));
    EXPECT_EQ(image.pixel(50, 30), WhitePixel);
    EXPECT_TRUE(IsColour(image, {40, 66}, Green));
    EXPECT_TRUE(IsColour(image, {40, 74}, Green));
    EXPECT_EQ(image.pixel(40, 78), WhitePixel);

    Emf emf(QRect(0, 0, 2540, 2540), QRect(0, 0, 100, 100));
    emf.CreatePen(1, 0, 1, Blue).Select(1).MoveTo(10, 20).LineTo(90, 20);
    emf.Poly(4, {{10, 40}, {90, 40}, {90, 90}}, true);
    const QImage emfImage = Render(emf.Build());
    EXPECT_TRUE(NearColour(emfImage, {50, 20}, Blue));
    EXPECT_TRUE(NearColour(emfImage, {90, 60}, Blue));
    EXPECT_EQ(emfImage.pixel(50, 30), WhitePixel);
}

// Text darkens pixels in its own box only, in the text colour; advances given with the text
// place each character.
TEST(Metafile, TextIsDrawnWhereAndHowItIsAsked) {
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    // Mode 1 leaves the background transparent, so the ink counted below comes from the letters
    // alone.
    wmf.CreateFont(-30, "Arial", 700).Select(0).SetBkMode(1).SetTextColor(Red);
    wmf.TextOut(5, 5, "HI");
    const QImage image = Render(wmf.Build());
    EXPECT_GT(InkIn(image, QRect(5, 5, 60, 35)), 50);
    EXPECT_EQ(InkIn(image, QRect(0, 50, 100, 50)), 0);
    EXPECT_GT(InkIn(image, QRect(0, 0, 100, 50)), 0);
    int reddish = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed edges mix red with white: a half covered pixel is about (255, 128, 128) and
            // does not count, so only nearly solid red does.
            reddish += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 20);

    // Aligned right and bottom, the text ends at its reference point.
    Wmf aligned = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    aligned.CreateFont(-30, "Arial").Select(0).SetBkMode(1).SetTextAlign(2 | 8);
    const QImage alignedImage = Render(aligned.TextOut(95, 95, "HI").Build());
    // The rectangle covers x from 40 to 95 and y from 55 to 95, ending at the reference point. The
    // check for columns 97 to 99 leaves column 96 open for a smoothed edge.
    EXPECT_GT(InkIn(alignedImage, QRect(40, 55, 56, 41)), 50);
    EXPECT_EQ(InkIn(alignedImage, QRect(0, 0, 100, 55)), 0);
    EXPECT_EQ(InkIn(alignedImage, QRect(97, 0, 3, 100)), 0);

    // "II" is narrow; with advances of 40 the second I stands 40 units further on.
    const auto spaced = [](const std::vector<int>& dx) {
        Wmf w = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
        // The text starts at x = 5, so an advance of 40 puts the second letter at 45, inside the
        // area counted from x = 40. With an empty dx both letters end before it.
        w.CreateFont(-30, "Arial").Select(0).SetBkMode(1).ExtTextOut(5, 50, "II", dx);
        return Render(w.Build());
    };
    EXPECT_EQ(InkIn(spaced({}), QRect(40, 40, 60, 60)), 0);
    EXPECT_GT(InkIn(spaced({40, 40}), QRect(40, 40, 60, 60)), 10);

    // An opaque background fills the text's box with the background colour.
    Wmf opaque = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    opaque.CreateFont(-30, "Arial").Select(0).SetBkMode(2).SetBkColor(Green).TextOut(5, 5, "HI");
    const QImage opaqueImage = Render(opaque.Build());
    // This point is just inside the corner of the text's box at (5, 5), where no stroke of the H
    // reaches, so it shows the background alone.
    EXPECT_TRUE(IsColour(opaqueImage, {6, 7}, Green));
    EXPECT_EQ(opaqueImage.pixel(6, 60), WhitePixel);

    Emf emf(QRect(0, 0, 2540, 2540), QRect(0, 0, 100, 100));
    // The accented capital takes the text beyond ASCII and may reach above the usual letter
    // height, so its ink is counted from y = 0.
    emf.CreateFont(1, -30, "Arial").Select(1).SetBkMode(1).ExtTextOutW(5, 5, QStringLiteral("HÉ"));
    const QImage emfImage = Render(emf.Build());
    EXPECT_GT(InkIn(emfImage, QRect(5, 0, 60, 40)), 50);
    EXPECT_EQ(InkIn(emfImage, QRect(0, 50, 100, 50)), 0);
}

// The rows are given top row first and must form a 2 x 2 picture, because the test reads all four
// entries.
struct DibCase {
    const char* name;
    DibKind kind;
    std::vector<std::vector<QRgb>> rows;
};

void PrintTo(const DibCase& c, std::ostream* os) {
    *os << c.name;
}

class Bitmaps : public testing::TestWithParam<DibCase> {};

// Full or zero channels survive the 5 and 6 bits of the 565 format unchanged, so exact comparison
// works there too. These rows use the colour constants above and must stay below them to be
// initialised after them.
const std::vector<std::vector<QRgb>> fourColours = {{Red.rgb(), Green.rgb()}, {Blue.rgb(), Yellow.rgb()}};
// One bit per pixel can tell only two colours apart, so the one-bit palette needs a picture of its
// own.
const std::vector<std::vector<QRgb>> blackAndWhite = {{qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                                      {qRgb(255, 255, 255), qRgb(0, 0, 0)}};

// Every bitmap encoding gives back its pixels, each stretched over a quarter of the target.
TEST_P(Bitmaps, ShowTheirPixelsInPlace) {
    const DibCase& c = GetParam();
    const PackedDib dib = MakeDib(c.kind, c.rows);
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    wmf.StretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), dib.bytes);
    const QImage image = Render(wmf.Build());
    // Each source pixel becomes a 50 x 50 block; its middle is the place farthest from any
    // blending between blocks.
    EXPECT_EQ(image.pixel(25, 25), c.rows[0][0]);
    EXPECT_EQ(image.pixel(75, 25), c.rows[0][1]);
    EXPECT_EQ(image.pixel(25, 75), c.rows[1][0]);
    EXPECT_EQ(image.pixel(75, 75), c.rows[1][1]);
}

INSTANTIATE_TEST_SUITE_P(Metafile, Bitmaps,
                         testing::Values(DibCase{"rgb24", DibKind::Rgb24, fourColours},
                                         DibCase{"rgb32_top_down", DibKind::Rgb32TopDown, fourColours},
                                         DibCase{"palette8", DibKind::Palette8, fourColours},
                                         DibCase{"palette4", DibKind::Palette4, fourColours},
                                         DibCase{"palette1", DibKind::Palette1, blackAndWhite},
                                         DibCase{"bitfields565", DibKind::Bitfields565, fourColours},
                                         DibCase{"rle8", DibKind::Rle8, fourColours},
                                         DibCase{"core24", DibKind::Core24, fourColours}),
                         CaseName<DibCase>);

// A source rectangle counts from the bottom row for StretchDIB and StretchDIBits, and from the
// top row for a blit from a bitmap; the EMF record draws like the WMF one.
TEST(Metafile, BitmapSourceRectangles) {
    const PackedDib dib = MakeDib(DibKind::Rgb24, fourColours);
    // Plays a single record and returns the middle pixel, which is enough because one source pixel
    // fills the whole target.
    const auto single = [&](const std::function<void(Wmf&)>& record) {
        Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
        record(wmf);
        return Render(wmf.Build()).pixel(50, 50);
    };
    // Column 1 of row 0 is yellow when rows count from the bottom and green when they count from
    // the top, so the two records must give different colours for the same rectangle.
    EXPECT_EQ(single([&](Wmf& w) { w.StretchDib(QRect(0, 0, 100, 100), QRect(1, 0, 1, 1), dib.bytes); }), Yellow.rgb());
    EXPECT_EQ(single([&](Wmf& w) { w.DibStretchBlt(QRect(0, 0, 100, 100), QRect(1, 0, 1, 1), dib.bytes); }),
              Green.rgb());

    Emf emf(QRect(0, 0, 2540, 2540), QRect(0, 0, 100, 100));
    // With the whole bitmap as source, red at the top left and yellow at the bottom right show
    // that the picture is not upside down.
    emf.StretchDiBits(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), dib.bytes, dib.infoSize);
    const QImage image = Render(emf.Build());
    EXPECT_EQ(image.pixel(25, 25), Red.rgb());
    EXPECT_EQ(image.pixel(75, 75), Yellow.rgb());
}

// RestoreDC brings back the pen and brush selected at SaveDC, by relative or absolute level.
TEST(Metafile, SaveAndRestoreBringBackPenAndBrush) {
    const auto draw = [](int restore) {
        Wmf wmf = RedPicture();                            // 0 null pen, 1 red brush
        wmf.CreatePen(0, 10, Green).CreateBrush(0, Blue);  // 2 and 3
        // The first save holds the null pen and red brush, the second the green pen and blue
        // brush. Restoring -1 returns to the second; -2 and the absolute level 1 both return to
        // the first.
        wmf.SaveDc().Select(2).Select(3).SaveDc().RestoreDc(restore);
        wmf.Rectangle(20, 20, 80, 80);
        return Render(wmf.Build());
    };
    for (const int restore : {-2, 1}) {
        const QImage image = draw(restore);
        EXPECT_TRUE(IsColour(image, {50, 50}, Red)) << restore;
        EXPECT_TRUE(IsColour(image, {21, 50}, Red)) << restore;  // no green border
        // The green pen, ten pixels wide around x = 20, would reach to about 15, so white at 17
        // shows that it is no longer selected.
        EXPECT_EQ(image.pixel(17, 50), WhitePixel) << restore;
    }
    const QImage one = draw(-1);  // back to the blue brush and green pen
    EXPECT_TRUE(IsColour(one, {50, 50}, Blue));
    EXPECT_TRUE(IsColour(one, {20, 50}, Green));

    Emf emf = RedEmf();
    // The blue brush is selected only between save and restore, so the rectangle must be red
    // again.
    emf.CreateBrush(2, 0, Blue).SaveDc().Select(2).RestoreDc(-1).Rectangle(20, 20, 80, 80);
    EXPECT_TRUE(IsColour(Render(emf.Build()), {50, 50}, Red));
}

// A new object takes the lowest free slot of the table, so indices after a deletion point
// where the file means.
TEST(Metafile, NewObjectsTakeTheLowestFreeSlot) {
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    wmf.CreatePen(5, 0, Qt::black).Select(0);
    // Red takes slot 1 and green slot 2; deleting 1 lets blue move into it. If new objects were
    // appended instead, blue would be 3 and the Select(1) below would name a deleted object.
    wmf.CreateBrush(0, Red).CreateBrush(0, Green).Delete(1).CreateBrush(0, Blue);
    wmf.Select(1).Rectangle(0, 0, 50, 100).Select(2).Rectangle(50, 0, 100, 100);
    const QImage image = Render(wmf.Build());
    EXPECT_TRUE(IsColour(image, {25, 50}, Blue));
    EXPECT_TRUE(IsColour(image, {75, 50}, Green));
}

struct MappingCase {
    const char* name;
    std::function<QByteArray()> file;
    int redQuarter;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class Mapping : public testing::TestWithParam<MappingCase> {};

// Window, viewport, mapping mode and world transform put a shape in one quarter.
TEST_P(Mapping, PutsTheShapeInItsQuarter) {
    const MappingCase& c = GetParam();
    const QImage image = Render(c.file());
    // The order must match the numbering of redQuarter.
    const QPoint centres[] = {{25, 25}, {75, 25}, {25, 75}, {75, 75}};
    for (int q = 0; q < 4; ++q) {
        // All four quarters are checked, so red spilling into another quarter fails as well as red
        // missing from its own.
        EXPECT_EQ(IsColour(image, centres[q], Red), q == c.redQuarter) << c.name << " " << q;
    }
}

// A standard file has no box in its header, so the window and viewport records of each case decide
// what the image shows.
Wmf StandardRed() {
    Wmf wmf = Wmf::Standard();
    wmf.CreatePen(5, 0, Qt::black).Select(0).CreateBrush(0, Red).Select(1);
    return wmf;
}

// Most cases can be followed as logical units to a share of the image. For tenths of a millimetre,
// 127 units are 12.7 mm, or 50 pixels of 0.254 mm; y counts upwards there, so -127 to -254 is the
// lower half.
INSTANTIATE_TEST_SUITE_P(
    Metafile, Mapping,
    testing::Values(
        MappingCase{
            "placeable with its own window",
            [] { return RedPicture().SetWindowOrg(0, 0).SetWindowExt(1000, 1000).Rectangle(0, 0, 500, 500).Build(); },
            0},
        MappingCase{"standard with a window around the origin",
                    [] {
                        // The window runs from -500 to 500 both ways, so the positive coordinates
                        // are its lower right quarter.
                        return StandardRed()
                            .SetMapMode(8)
                            .SetWindowOrg(-500, -500)
                            .SetWindowExt(1000, 1000)
                            .Rectangle(0, 0, 500, 500)
                            .Build();
                    },
                    3},
        MappingCase{"standard counting y upwards",
                    [] {
                        // The top edge is y = 1000 and the bottom edge 0, so the rectangle up to y
                        // = 500 fills the lower left quarter.
                        return StandardRed()
                            .SetMapMode(8)
                            .SetWindowOrg(0, 1000)
                            .SetWindowExt(1000, -1000)
                            .Rectangle(0, 0, 500, 500)
                            .Build();
                    },
                    2},
        MappingCase{"standard framed by its viewport, then a smaller viewport",
                    [] {
                        // The first viewport of 400 fixes the frame. The second maps the window's
                        // 100 units to 200 of those 400, half the image each way.
                        return StandardRed()
                            .SetWindowExt(100, 100)
                            .SetViewportExt(400, 400)
                            .SetViewportExt(200, 200)
                            .Rectangle(0, 0, 100, 100)
                            .Build();
                    },
                    0},
        MappingCase{"standard with its viewport origin moved",
                    [] {
                        // Four viewport units to one window unit make the rectangle 200 wide, and
                        // the moved origin shifts it to 200 through 400, the lower right quarter
                        // of the frame.
                        return StandardRed()
                            .SetWindowExt(100, 100)
                            .SetViewportOrg(0, 0)
                            .SetViewportExt(400, 400)
                            .SetViewportOrg(200, 200)
                            .Rectangle(0, 0, 50, 50)
                            .Build();
                    },
                    3},
        MappingCase{"emf anisotropic window and viewport",
                    [] {
                        // Ten window units cover 100 pixels, so x from 5 to 10 is the right half
                        // and y from 0 to 5 the upper one.
                        return RedEmf()
                            .SetMapMode(8)
                            .SetWindowExt(10, 10)
                            .SetViewportExt(100, 100)
                            .Rectangle(5, 0, 10, 5)
                            .Build();
                    },
                    1},
        MappingCase{"emf in tenths of a millimetre",
                    [] { return RedEmf().SetMapMode(2).Rectangle(0, -127, 127, -254).Build(); }, 2},
        MappingCase{"emf viewport origin",
                    [] { return RedEmf().SetViewportOrg(50, 50).Rectangle(0, 0, 50, 50).Build(); }, 3},
        MappingCase{"emf world transform before the viewport",
                    [] {
                        // Halving first gives 0 to 30, and the origin then moves it to 60 to 90,
                        // over the centre at 75. The other way round it would be 30 to 60 and miss
                        // all four centres.
                        return RedEmf()
                            .SetWorldTransform(0.5f, 0, 0, 0.5f, 0, 0)
                            .SetViewportOrg(60, 60)
                            .Rectangle(0, 0, 60, 60)
                            .Build();
                    },
                    3}),
    CaseName<MappingCase>);

// Draw stretches the frame onto the target and paints nothing outside it.
TEST(Metafile, DrawStretchesToTheTargetOnly) {
    const std::unique_ptr<platform::Graphic> graphic =
        platform::ReadMetafile(RedPicture().Rectangle(0, 0, 50, 100).Build());
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&wide);
        graphic->Draw(painter, wide.rect());
    }
    // The rectangle covers the left half of the frame; stretched to a width of 200 it ends at x =
    // 100, between the two points.
    EXPECT_TRUE(IsColour(wide, {90, 50}, Red));
    EXPECT_EQ(wide.pixel(110, 50), WhitePixel);

    const std::unique_ptr<platform::Graphic> overflowing =
        platform::ReadMetafile(RedPicture().Rectangle(-50, -50, 150, 150).Build());
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // At half scale the rectangle from -50 to 150 would cover the whole image from 0 to 100,
        // so white at 23 and 77 is due to clipping alone.
        overflowing->Draw(painter, QRect(25, 25, 50, 50));
    }
    EXPECT_TRUE(IsColour(image, {26, 26}, Red));
    EXPECT_TRUE(IsColour(image, {73, 73}, Red));
    EXPECT_EQ(image.pixel(23, 50), WhitePixel);
    EXPECT_EQ(image.pixel(77, 50), WhitePixel);
}

// Size() comes from the header at 96 dots per inch.
TEST(Metafile, SizeComesFromTheHeader) {
    const auto size = [](const QByteArray& file) { return platform::ReadMetafile(file)->Size(); };
    // 1440 units at 1440 per inch are one inch, 96 pixels, and 720 units are 48.
    EXPECT_EQ(size(Wmf::Placeable(QRect(0, 0, 1440, 720), 1440).Build()), QSize(96, 48));
    EXPECT_EQ(size(Wmf::Standard().SetWindowExt(300, 200).Build()), QSize(300, 200));
    // Only the magnitude of the extent counts, and in the next check the window wins over a
    // viewport of another size.
    EXPECT_EQ(size(Wmf::Standard().SetWindowExt(300, -200).Build()), QSize(300, 200));
    EXPECT_EQ(size(Wmf::Standard().SetWindowExt(300, 200).SetViewportExt(30, 20).Build()), QSize(300, 200));
    // With neither a box nor a window to measure, the size falls back to 256 x 256.
    EXPECT_EQ(size(Wmf::Standard().Build()), QSize(256, 256));
    // 2540 hundredths of a millimetre are one inch and 5080 are two, whatever the bounds say. The
    // next check has an empty frame, and there the bounds give the size.
    EXPECT_EQ(size(Emf(QRect(0, 0, 2540, 5080), QRect(0, 0, 10, 10)).Build()), QSize(96, 192));
    EXPECT_EQ(size(Emf(QRect(0, 0, 0, 0), QRect(0, 0, 50, 30)).Build()), QSize(50, 30));
}

// Records the player does not know are passed over; the known ones still draw.
TEST(Metafile, UnknownRecordsAreSkipped) {
    Wmf wmf = RedPicture();
    // The last of these has no parameters at all, so the player must also step over a record that
    // is only its size and function.
    wmf.Record(0x0999, {1, 2, 3}).Record(0x0626, {15, 4, 0, 0}).Record(0x7777, QByteArray());
    const QImage image = Render(wmf.Rectangle(20, 20, 80, 80).Build());
    EXPECT_TRUE(IsColour(image, {50, 50}, Red));

    Emf emf = RedEmf();
    emf.U32Record(70, {4, 0x12345678}).U32Record(999, {1, 2, 3});
    EXPECT_TRUE(IsColour(Render(emf.Rectangle(20, 20, 80, 80).Build()), {50, 50}, Red));
}

// A hatched brush leaves gaps between its lines in transparent mode.
TEST(Metafile, HatchedBrushesLeaveGaps) {
    Wmf wmf = Wmf::Placeable(QRect(0, 0, 100, 100), 96);
    wmf.CreatePen(5, 0, Qt::black).Select(0).CreateBrush(2, Blue, 4).Select(1).SetBkMode(1);
    const QImage image = Render(wmf.Rectangle(0, 0, 100, 100).Build());
    // The inner 80 x 80 area has 6400 pixels; between 400 and 6000 of them inked means neither an
    // empty nor a solid fill.
    const int ink = InkIn(image, QRect(10, 10, 80, 80));
    EXPECT_GT(ink, 400);
    EXPECT_LT(ink, 80 * 80 - 400);
}

// Works on its own copy of the file and writes the value low byte first: 0x0200 in two bytes
// becomes 00 02. The bytes from at onwards must already exist, since the file is not extended.
QByteArray Patched(QByteArray file, qsizetype at, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file[at + i] = char((value >> (8 * i)) & 0xff);
    }
    return file;
}

// A header or record size that does not fit the file is "MetaFichier incorrect".
TEST(Metafile, InconsistentFilesAreRejected) {
    const QByteArray placeable = RedPicture().Rectangle(0, 0, 10, 10).Build();
    const QByteArray standard = StandardRed().Rectangle(0, 0, 10, 10).Build();
    const QByteArray emf = RedEmf().Rectangle(0, 0, 10, 10).Build();
    constexpr qsizetype firstRecord = 22 + 18;  // placeable header, then the WMF header
    // An EMF record begins with its type and then its size in bytes, hence the + 4 below. A WMF
    // record begins with its size, counted in 16-bit words.
    constexpr qsizetype emfFirstRecord = 88;
    // The undamaged files must be accepted first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_EQ(Expect(placeable), "accepted");
    ASSERT_EQ(Expect(standard), "accepted");
    ASSERT_EQ(Expect(emf), "accepted");

    // Each entry spoils one thing in an otherwise valid file, apart from the first two, which are
    // no metafiles at all. Cutting at 30 leaves 8 of the 18 header bytes after the placeable
    // header, and a record size of 14 is not a multiple of four.
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"empty", QByteArray()},
        {"not a metafile", QByteArray("Bonjour, ceci n'est pas une image.")},
        {"wmf cut short", placeable.first(placeable.size() - 4)},
        {"wmf cut inside its header", placeable.first(30)},
        {"standard wmf cut short", standard.first(standard.size() - 10)},
        {"wmf header size too large", Patched(placeable, 22 + 6, 0x7fff, 4)},
        {"wmf record of size 0", Patched(placeable, firstRecord, 0, 4)},
        {"wmf record past the end", Patched(placeable, firstRecord, 5000, 4)},
        {"wrong placeable key", Patched(placeable, 0, 0x9ac6cdd8, 4)},
        {"wmf header of wrong size", Patched(placeable, 22 + 2, 8, 2)},
        {"wmf of unknown version", Patched(standard, 4, 0x0200, 2)},
        {"wmf of unknown type", Patched(standard, 0, 3, 2)},
        {"placeable with no units per inch", Patched(placeable, 14, 0, 2)},
        {"emf cut short", emf.first(emf.size() - 8)},
        {"emf record of size 0", Patched(emf, emfFirstRecord + 4, 0, 4)},
        {"emf record size not in whole words", Patched(emf, emfFirstRecord + 4, 14, 4)},
        {"emf record past the end", Patched(emf, emfFirstRecord + 4, 4000, 4)},
        {"emf header too small", Patched(emf, 4, 80, 4)},
        {"emf header larger than the file", Patched(emf, 4, 0x10000, 4)},
        {"emf without its signature", Patched(emf, 40, 0x464d4521, 4)},
    };
    for (const auto& [name, file] : bad) {
        EXPECT_EQ(Expect(file), "MetaFichier incorrect") << name;
    }
}

}  // namespace
