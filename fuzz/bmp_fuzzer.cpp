// Windows bitmaps: our header checks, the decoding, and a draw of whatever was accepted. Each
// input is decoded twice into differently filled memory, so a pixel the decoder never wrote
// shows up, and every colour index must be inside the image's colour table.

#include "support.h"

#include "platform/pictures/bitmapheader.h"
#include "platform/pictures/readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckDecodedImage("bmp", {"Image bitmap incorrecte", "Erreur de lecture du flux"}, platform::MaxBitmapSide,
                            platform::ReadBitmap, fuzz::Bytes(data, size));
    return 0;
}
