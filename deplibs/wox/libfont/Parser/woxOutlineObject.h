#pragma once

#include <cstdint>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

class woxFontTrace;

/// One file of an outline character set, collected from Font Patterns fields. The first field holds its header.
struct _afp_fng_result {
    enum class DescriptorType : uint8_t { None = 0, CMap = 1, CID = 5, PFB = 6, AFM = 7, FileNameMap = 8 };

    /// Takes the data of the next field. A field with a damaged header is dropped, and the next one starts anew.
    void add(woxByteSpan field, bool cidKeyed, const woxFontTrace& trace);
    bool isComplete() const { return hasHeader && data.size() == declaredSize; }
    void reset() { *this = {}; }

    bool hasHeader = false;
    woxBytes data;  ///< Grows as fields arrive: the declared size is not trusted.
    uint32_t declaredSize = 0;
    uint32_t checksum = 0;
    std::string identifier;

    // The descriptor, in CID-keyed character sets only.
    DescriptorType descriptorType = DescriptorType::None;
    uint8_t precedenceCode = 0;
    uint8_t linkageCode = 0;
    uint8_t writingDirectionCode = 0;
    uint16_t cmapGCSGID = 0;
    uint16_t cmapCPGID = 0;
    uint16_t maximumVy = 0;
    uint16_t maximumWy = 0;
};
