#pragma once
// Double-size twins. Each of the game's own pictures has a twin drawn at twice its width and
// height, named with "@2x" before the extension ("bitmap\vostrel1@2x.bmp"), for screens that
// draw more than one pixel per point. A twin carries a mark made from the exact bytes of its
// ordinary file, so that a picture a parent put in place of ours is never shown as our larger
// version of the old one: FNV-1a, 32 bits, over the whole ordinary file. A bitmap twin keeps it
// little-endian in its file header's two reserved fields (bytes 6 to 9); a JPEG twin in a
// comment segment whose text is exactly "vostrel-1x-fnv1a=" and the mark in 8 lowercase hex
// digits. A twin that is missing, unmarked, marked for other bytes or broken is passed over in
// silence: the ordinary picture is shown, with its own errors as ever.

#include "platform/pictures/picture.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Whether twins are worth reading: some screen draws more than one pixel per point.
bool TwinsWanted();

// The name of a picture's twin: "@2x" before the extension of the name's last component;
// empty when that component has no extension.
QString TwinName(const QString& name);

// Whether the twin's bytes (a bitmap or a JPEG) carry the mark of the ordinary file's bytes.
bool TwinBelongsTo(QByteArrayView twin, QByteArrayView ordinary);

// The bytes of the twin of the picture file `name`, whose own bytes are `ordinary`, when it
// can be read and belongs to them. Never throws.
std::optional<QByteArray> ReadTwin(const QString& name, const QByteArray& ordinary);

// The graphic to show for a picture file just read: the ordinary graphic, or, when twins are
// wanted and the file's twin belongs to it and reads as a picture of twice its size, a graphic
// of the ordinary's size that draws the twin. A twin that fails at its first drawing gives way
// to the ordinary graphic.
std::unique_ptr<Graphic> WithTwin(std::unique_ptr<Graphic> ordinary, const QString& name, const QByteArray& bytes,
                                  GraphicReader reader);

// A bitmap's twin, decoded, with a device pixel ratio of 2, when twins are wanted and the
// file's twin belongs to it and is a bitmap of twice ordinarySize; otherwise nothing.
std::optional<QImage> BitmapTwin(const QString& name, const QByteArray& bytes, QSize ordinarySize);

}  // namespace platform
