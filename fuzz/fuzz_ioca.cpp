// An IOCA image segment decoded tile by tile.
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const woxImgParams parameters = woxImgParams::defaults();
    fuzz::ignoringInputErrors([&] {
        woxImgIOCADecoder decoder(woxByteSpan(data, size));
        while (decoder.hasMoreSegments()) {
            decoder.readNextSegment();
            decoder.decode(&parameters);
        }
    });
    return 0;
}
