#pragma once
// The WMF and EMF targets share this: read the file, then play it onto the reward window's size
// and onto two tiny images. The large drawing is made twice into differently filled memory
// and must come out the same.

#include "support.h"

#include "platform/metafile/metafile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz {

inline int PlayMetafile(const char* target, const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = Bytes(data, size);
    const std::optional<std::shared_ptr<platform::Graphic>> graphic = Read<std::shared_ptr<platform::Graphic>>(
        target, {"MetaFichier incorrect"},
        [&] { return std::shared_ptr<platform::Graphic>(platform::ReadMetafile(bytes)); });
    if (!graphic) {
        return 0;
    }
    const QSize own = (*graphic)->Size();
    if (own.width() < 1 || own.height() < 1 || own.width() > platform::metafile::MaxPictureSide ||
        own.height() > platform::metafile::MaxPictureSide) {
        Fail(target, QStringLiteral("a picture of %1 x %2").arg(own.width()).arg(own.height()));
    }
    QImage first;
    QImage second;
    const auto [width, height] = DrawSizes[0];
    WithFreshMemory(0x00, [&] { first = Render(**graphic, width, height); });
    WithFreshMemory(0xff, [&] { second = Render(**graphic, width, height); });
    ExpectSameRendering(target, first, second);
    for (int i = 1; i < 3; ++i) {
        Render(**graphic, DrawSizes[i][0], DrawSizes[i][1]);
    }
    return 0;
}

}  // namespace fuzz
