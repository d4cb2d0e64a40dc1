// EMF metafiles through our record player; see metafile_target.h. The seeds of this
// target are EMF files, so the mutations explore that format.

#include "metafile_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::PlayMetafile("emf", data, size);
}
