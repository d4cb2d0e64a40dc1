// Windows bitmaps: our header checks, the decoding, and a draw of whatever was accepted. Each
// input is decoded twice into differently filled memory, so a pixel the decoder never wrote
// shows up, and every colour index must be inside the image's colour table.

#include "support.h"

#include "platform/pictures/bmp.h"
#include "platform/pictures/picture.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* Target = "bmp";

std::optional<QImage> Decode(const QByteArray& bytes, unsigned char fill) {
    std::optional<QImage> image;
    fuzz::WithFreshMemory(fill, [&] {
        image = fuzz::Read<QImage>(Target, {"Image bitmap incorrecte", "Erreur de lecture du flux"},
                                   [&] { return platform::DecodeBitmap(bytes); });
    });
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    const std::optional<QImage> first = Decode(bytes, 0x00);
    const std::optional<QImage> second = Decode(bytes, 0xff);
    if (first.has_value() != second.has_value()) {
        fuzz::Fail(Target, QStringLiteral("one input both accepted and refused"));
    }
    if (!first) {
        return 0;
    }
    if (first->width() > platform::MaxBitmapSide || first->height() > platform::MaxBitmapSide) {
        fuzz::Fail(Target, QStringLiteral("a bitmap beyond the largest side was accepted"));
    }
    fuzz::ExpectSameImage(Target, *first, *second);
    fuzz::ExpectIndicesInTable(Target, *first);
    const platform::ImageGraphic graphic(*first);
    for (const auto& [width, height] : fuzz::DrawSizes) {
        fuzz::Render(graphic, width, height);
    }
    return 0;
}
