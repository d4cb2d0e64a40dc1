/*
 * Supports the fuzz targets with a single Qt application, a heap fill byte set around a piece of
 * work, and checks that abort through Fail. CheckDecodedImage joins these: it decodes one input
 * twice under WithFreshMemory, each time through Read, compares the two results, checks the colour
 * indices and then draws the picture. StartGui has to run before anything measures text or paints
 * it. Under AddressSanitizer the fill byte lives in a thread-local variable read by an allocation
 * hook; otherwise the work relies on glibc's perturbation setting.
 */
#include "support.h"

#include "platform/pictures/picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// gcc announces AddressSanitizer with a macro, clang through __has_feature. The clang test is
// nested because a compiler without __has_feature could not parse it inside a combined condition.
#define VOSTREL_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOSTREL_FUZZ_ASAN 1
#endif
#endif

#ifdef VOSTREL_FUZZ_ASAN
// The sanitizers' allocation hooks (gcc ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#else
#include <malloc.h>
#endif

namespace fuzz {

namespace {

#ifdef VOSTREL_FUZZ_ASAN
// The byte this thread's new heap blocks are filled with, or -1 for none.
thread_local int freshFill = -1;

// Runs on every allocation of the process once the hook is installed, so it must not allocate
// itself. Threads other than the one inside WithFreshMemory see -1 and keep their blocks as they
// came.
void FillNewBlock(const volatile void* block, std::size_t size) {
    if (freshFill >= 0 && block != nullptr) {
        std::memset(const_cast<void*>(block), freshFill, size);
    }
}

void IgnoreFree(const volatile void*) {}

bool InstallHook() {
    return __sanitizer_install_malloc_and_free_hooks(FillNewBlock, IgnoreFree) != 0;
}
#else
// glibc fills a new block with the complement of the perturbation byte, except the blocks of
// its per-thread cache: the replay turns that cache off.
bool PerturbationReachesEveryBlock() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables != nullptr && std::strstr(tunables, "glibc.malloc.tcache_count=0") != nullptr;
}
#endif

}  // namespace

void StartGui() {
    static QGuiApplication* application = nullptr;
    if (application != nullptr) {
        return;
    }
    // Both variables must be set before the application is constructed, since Qt picks its
    // platform plugin there. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    // Qt keeps a reference to argc, and must not see libFuzzer's own options.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never deleted, so it outlives every input; the static pointer is also what makes later calls
    // return early.
    application = new QGuiApplication(argc, argv);
    // Fontconfig reads its configuration and scans the fonts at the first text measured, a
    // second or more under the sanitizers: paid here, once, rather than by the first input
    // that draws text, which would otherwise count as a timeout.
    QFontMetricsF(QFont()).horizontalAdvance(QStringLiteral("x"));
}

QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void Fail(const char* target, const QString& what) {
    std::fprintf(stderr, "%s: %s\n", target, what.toUtf8().constData());
    std::abort();
}

// The comparison is exact, byte for byte in UTF-8, so a changed accent or full stop counts as a
// finding.
void ExpectMessage(const char* target, std::initializer_list<const char*> messages, const char* message) {
    for (const char* allowed : messages) {
        if (std::strcmp(allowed, message) == 0) {
            return;
        }
    }
    Fail(target, QStringLiteral("unexpected message \"%1\"").arg(QString::fromUtf8(message)));
}

// The static local keeps the first answer, so the hook is installed once however many inputs are
// run.
bool CanFillFreshMemory() {
#ifdef VOSTREL_FUZZ_ASAN
    static const bool installed = InstallHook();
    return installed;
#else
    static const bool perturbed = PerturbationReachesEveryBlock();
    return perturbed;
#endif
}

void WithFreshMemory(unsigned char fill, const std::function<void()>& work) {
    // Without a way to fill memory the work still runs, so the other checks keep their value.
    if (!CanFillFreshMemory()) {
        work();
        return;
    }
#ifdef VOSTREL_FUZZ_ASAN
    freshFill = fill;
    try {
        work();
    } catch (...) {
        // Refusals and failed draws may leave work as exceptions; the fill must end here too, or
        // it would go on into unrelated allocations.
        freshFill = -1;
        throw;
    }
    freshFill = -1;
#else
    mallopt(M_PERTURB, fill ^ 0xff);
    try {
        work();
    } catch (...) {
        mallopt(M_PERTURB, 0);
        throw;
    }
    mallopt(M_PERTURB, 0);
#endif
}

// Size and format are compared first because the row loop reads the second image with the first
// one's dimensions.
void ExpectSameImage(const char* target, const QImage& first, const QImage& second) {
    if (first.size() != second.size() || first.format() != second.format()) {
        Fail(target, QStringLiteral("two decodings differ in size or format"));
    }
    if (first.colorTable() != second.colorTable()) {
        Fail(target, QStringLiteral("two decodings differ in their colour tables"));
    }
    const int depth = first.depth();
    for (int y = 0; y < first.height(); ++y) {
        if (depth >= 8) {
            // Only the bytes that hold pixels are compared, as rows are padded to four bytes and
            // the padding may stay unwritten: 5 pixels of 24 bits give 15 bytes out of 16. Below 8
            // bits even the last byte may hold spare bits, so those images go pixel by pixel.
            const auto bytes = static_cast<std::size_t>(first.width()) * (depth / 8);
            if (std::memcmp(first.constScanLine(y), second.constScanLine(y), bytes) == 0) {
                continue;
            }
        }
        for (int x = 0; x < first.width(); ++x) {
            const bool same =
                depth < 8 ? first.pixelIndex(x, y) == second.pixelIndex(x, y) : first.pixel(x, y) == second.pixel(x, y);
            if (!same) {
                Fail(target, QStringLiteral("pixel %1,%2 of a %3 x %4 image was never written")
                                 .arg(x)
                                 .arg(y)
                                 .arg(first.width())
                                 .arg(first.height()));
            }
        }
        // Reached when the bytes differ but each pixel reads as the same colour, for example two
        // indices whose table entries are equal.
        if (depth >= 8) {
            Fail(target, QStringLiteral("row %1 differs between two decodings").arg(y));
        }
    }
}

void ExpectIndicesInTable(const char* target, const QImage& image) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono && format != QImage::Format_MonoLSB) {
        return;
    }
    const int colors = image.colorCount();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int index = image.pixelIndex(x, y);
            // With 16 colours, index 15 passes and 16 fails; an empty table fails at the first
            // pixel.
            if (index >= colors) {
                Fail(target,
                     QStringLiteral("pixel %1,%2 is colour %3 of a table of %4").arg(x).arg(y).arg(index).arg(colors));
            }
        }
    }
}

QImage Render(const platform::Graphic& graphic, int width, int height) {
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised; filling it means that two renderings can differ only through
    // what Draw does.
    out.fill(Qt::white);
    QPainter painter(&out);
    graphic.Draw(painter, QRect(0, 0, width, height));
    painter.end();
    return out;
}

void CheckDecodedImage(const char* target, std::initializer_list<const char*> messages, int maxSide,
                       platform::GraphicReader read, const QByteArray& bytes) {
    const auto decode = [&] {
        const std::unique_ptr<platform::Graphic> graphic = read(bytes);
        const auto* image = dynamic_cast<const platform::ImageGraphic*>(graphic.get());
        // A null graphic also ends here, since the cast of a null pointer gives null.
        if (!image) Fail(target, QStringLiteral("the reader handed on no decoded image"));
        return image->Image();
    };
    const auto decodeInto = [&](unsigned char fill) {
        std::optional<QImage> image;
        WithFreshMemory(fill, [&] { image = Read<QImage>(target, messages, decode); });
        return image;
    };
    const std::optional<QImage> first = decodeInto(0x00);
    const std::optional<QImage> second = decodeInto(0xff);
    // Once this holds, testing first alone is enough for both.
    if (first.has_value() != second.has_value()) {
        Fail(target, QStringLiteral("one input both accepted and refused"));
    }
    if (!first) {
        return;
    }
    if (first->width() > maxSide || first->height() > maxSide) {
        Fail(target, QStringLiteral("a picture of %1 x %2 was accepted").arg(first->width()).arg(first->height()));
    }
    ExpectSameImage(target, *first, *second);
    ExpectIndicesInTable(target, *first);
    const platform::ImageGraphic graphic(*first);
    // These draws are outside Read, so an exception from them is not accepted as a refusal.
    for (const auto& [width, height] : DrawSizes) {
        Render(graphic, width, height);
    }
}

// Two null images compare equal, which lets a target pass the empty results of an input that
// failed both times.
void ExpectSameRendering(const char* target, const QImage& first, const QImage& second) {
    if (first != second) {
        Fail(target, QStringLiteral("two drawings of one input differ: something drawn was "
                                    "never written"));
    }
}

}  // namespace fuzz
