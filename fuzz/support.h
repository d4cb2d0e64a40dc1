#pragma once
// What the fuzz targets share: a Qt application on the offscreen platform, heap blocks filled
// with a chosen byte (so that a pixel nobody wrote shows up as a difference between two
// decodings), checks that a decoded image is safe to draw, and drawing onto the game's sizes.
//
// A failed check prints what it found and aborts, which libFuzzer records as a finding and the
// replay as a failed test.

#include "platform/pictures/graphic.h"
#include "platform/pictures/picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace fuzz {

// Makes the QGuiApplication the painters and fonts need (offscreen, SDL's silent audio
// driver); later calls do nothing.
void StartGui();

// The input as Qt bytes.
QByteArray Bytes(const std::uint8_t* data, std::size_t size);

[[noreturn]] void Fail(const char* target, const QString& what);

// Whether heap blocks can be filled here: with the sanitizers' allocation hook, or glibc's
// perturbation (which needs glibc's per-thread cache off: GLIBC_TUNABLES=glibc.malloc.
// tcache_count=0, as the replay tests set it).
bool CanFillFreshMemory();

// Runs work with every heap block this thread allocates meanwhile filled with fill first.
void WithFreshMemory(unsigned char fill, const std::function<void()>& work);

// Aborts unless message is one of messages.
void ExpectMessage(const char* target, std::initializer_list<const char*> messages, const char* message);

// Runs a reader; returns its result, or nothing when it throws platform::Error with one of the
// allowed messages. Any other message, or any other exception, is a finding.
template <typename Result, typename Reader>
std::optional<Result> Read(const char* target, std::initializer_list<const char*> messages, Reader reader) {
    try {
        return reader();
    } catch (const platform::Error& error) {
        ExpectMessage(target, messages, error.what());
    }
    return std::nullopt;
}

// Aborts unless the two decodings of one input are the same picture: same size, format,
// colour table and every pixel (so no pixel came from memory the decoder never wrote).
void ExpectSameImage(const char* target, const QImage& first, const QImage& second);

// Aborts unless every pixel of an indexed image names an entry of its colour table, which
// QPainter looks pixels up in without a bound.
void ExpectIndicesInTable(const char* target, const QImage& image);

// The checks of a reader of pictures that hands on an image (bitmaps, icons): the input is
// decoded twice into differently filled memory; both decodings are refused with one of
// messages, or both accepted as the same picture of at most maxSide a side with every colour
// index inside its table, which is then drawn at every size of DrawSizes.
void CheckDecodedImage(const char* target, std::initializer_list<const char*> messages, int maxSide,
                       platform::GraphicReader read, const QByteArray& bytes);

// The sizes a picture is drawn at: the reward window's, and two tiny ones.
inline constexpr int DrawSizes[3][2] = {{474, 305}, {1, 1}, {6, 4}};

// Draws the graphic stretched onto a fresh white image of the given size.
QImage Render(const platform::Graphic& graphic, int width, int height);

// Aborts unless two renderings are equal pixel for pixel.
void ExpectSameRendering(const char* target, const QImage& first, const QImage& second);

}  // namespace fuzz
