/*
 * Does the one-time set-up: it turns off Qt's stored settings, then ties picture extensions to a
 * label and a reader. A static flag makes later calls return at once, so repeated calls add no
 * second registration.
 */
#include "units.h"

#include "platform/core/startup.h"
#include "platform/metafile/metafile.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/readers.h"

#include <QString>

namespace app {

void InitializeUnits() {
    static bool initialized = false;
    if (initialized) return;
    initialized = true;
    platform::KeepNoSettings();
    platform::RegisterFileFormat(QStringLiteral("wmf"), QStringLiteral("MétaFichiers"), &platform::ReadMetafile);
    // Both metafile extensions go to the same reader.
    platform::RegisterFileFormat(QStringLiteral("emf"), QStringLiteral("MétaFichiers évolués"),
                                 &platform::ReadMetafile);
    platform::RegisterFileFormat(QStringLiteral("ico"), QStringLiteral("Icônes"), &platform::ReadIcon);
    platform::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &platform::ReadBitmap);
    platform::RegisterJpegFormats();
}

}  // namespace app
