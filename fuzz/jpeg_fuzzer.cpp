// JPEG pictures: the header read at load, then the pixels decoded at the first draw. Every
// failure must be "Erreur JPEG #n", and a second draw must fail or succeed as the first did.
// The input is loaded and drawn twice into differently filled memory: the drawings must match.

#include "support.h"

#include "platform/pictures/jpeg.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr const char* Target = "jpeg";

void ExpectJpegMessage(const platform::Error& error) {
    static const QRegularExpression pattern(QStringLiteral("^Erreur JPEG #\\d+$"));
    const QString message = QString::fromUtf8(error.what());
    if (!pattern.match(message).hasMatch()) {
        fuzz::Fail(Target, QStringLiteral("unexpected message \"%1\"").arg(message));
    }
}

struct Outcome {
    bool loaded = false;
    QString failure;  // of the first draw
    QImage drawn;
};

Outcome LoadAndDraw(const QByteArray& bytes, unsigned char fill) {
    Outcome outcome;
    fuzz::WithFreshMemory(fill, [&] {
        std::unique_ptr<platform::Graphic> graphic;
        try {
            graphic = platform::ReadJpeg(bytes);
        } catch (const platform::Error& error) {
            ExpectJpegMessage(error);
            return;
        }
        outcome.loaded = true;
        const QSize size = graphic->Size();
        if (size.width() < 1 || size.height() < 1 || size.width() > platform::MaxJpegSide ||
            size.height() > platform::MaxJpegSide) {
            fuzz::Fail(Target,
                       QStringLiteral("a picture of %1 x %2 was accepted").arg(size.width()).arg(size.height()));
        }
        const auto [width, height] = fuzz::DrawSizes[0];
        try {
            outcome.drawn = fuzz::Render(*graphic, width, height);
        } catch (const platform::Error& error) {
            ExpectJpegMessage(error);
            outcome.failure = QString::fromUtf8(error.what());
        }
        // Later draws repeat the first one's failure, or draw the kept pixels.
        for (int i = 1; i < 3; ++i) {
            const auto [w, h] = fuzz::DrawSizes[i];
            QString again;
            try {
                fuzz::Render(*graphic, w, h);
            } catch (const platform::Error& error) {
                again = QString::fromUtf8(error.what());
            }
            if (again != outcome.failure) {
                fuzz::Fail(Target, QStringLiteral("a later draw gave \"%1\" after \"%2\"").arg(again, outcome.failure));
            }
        }
    });
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    const Outcome first = LoadAndDraw(bytes, 0x00);
    const Outcome second = LoadAndDraw(bytes, 0xff);
    if (first.loaded != second.loaded || first.failure != second.failure) {
        fuzz::Fail(Target, QStringLiteral("one input loaded or drew differently twice"));
    }
    fuzz::ExpectSameRendering(Target, first.drawn, second.drawn);
    return 0;
}
