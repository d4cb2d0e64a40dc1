// Windows icons: our checks of the directory and of the chosen image, Qt's reader behind them,
// and a draw. As for bitmaps, each input is decoded twice into differently filled memory and
// every colour index must be inside the image's colour table.

#include "support.h"

#include "platform/pictures/readers.h"

#include <cstddef>
#include <cstdint>

namespace {

// The largest icon the format can describe.
constexpr int MaxIconSide = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckDecodedImage("ico", {"Image icône incorrecte", "Erreur de lecture du flux"}, MaxIconSide,
                            platform::ReadIcon, fuzz::Bytes(data, size));
    return 0;
}
