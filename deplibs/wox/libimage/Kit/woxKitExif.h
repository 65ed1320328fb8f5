#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The EXIF metadata of a JPEG image. What the image does not state is empty or 0.
struct _til_exif {
    std::string version;
    std::string cameraMake;
    std::string cameraModel;
    std::string dateTime;
    bool isColor = false;
    bool isExif = false;
    bool flashUsed = false;
    int height = 0;  ///< Size and process come from the frame header, not from a tag.
    int width = 0;
    int orientation = 0;
    int process = 0;  ///< The marker code of the frame header.
    int lightSource = 0;
    int meteringMode = 0;
    int exposureProgram = 0;
    int isoEquivalent = 0;
    int compressionLevel = 0;
    float focalLength = 0;   ///< Millimetres.
    float exposureTime = 0;  ///< Seconds.
    float apertureFNumber = 0;
    float distance = 0;
    float ccdWidth = 0;
    float exposureBias = 0;
    float focalPlaneXRes = 0;
    float focalPlaneYRes = 0;
    float focalPlaneUnits = 0;  ///< Inches per unit.
    float xResolution = 0;
    float yResolution = 0;
    float resolutionUnit = 0;  ///< Inches per unit: a resolution divided by it is in dots per inch.
    float brightness = 0;
    woxBytes thumbnail;
    woxNullableText comments;

    uint32_t thumbnailSize() const { return static_cast<uint32_t>(thumbnail.size()); }
};

namespace wox::kit {

/// Nothing when the JPEG data holds no sound EXIF block ahead of its first scan.
std::optional<_til_exif> scanExif(woxByteSpan jpeg);

}  // namespace wox::kit
