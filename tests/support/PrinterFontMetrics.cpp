#include "tests/support/PrinterFontMetrics.h"

#include "deplibs/wox/libfont/DataStructures/woxPFMRecords.h"

namespace test {

std::string printerFontMetrics(const std::string& psName, uint8_t first, const std::vector<int16_t>& widths) {
    const std::string device = "PostScript", face = "Brand";
    WOX_FONT_PFM_Header header{};
    WOX_FONT_PFM_ExtTextMetrics metrics{};
    header.dfVersion = 0x100;
    header.dfAscent = 718;
    header.dfWeight = 400;
    header.dfPitchAndFamily = 1;  // variable pitch
    header.dfAvgWidth = 500;
    header.dfMaxWidth = 1000;
    header.dfFirstChar = first;
    header.dfLastChar = static_cast<uint8_t>(first + widths.size() - 1);
    header.dfExtMetricsOffset = sizeof header;
    header.dfDevice = sizeof header + sizeof metrics;
    header.dfFace = static_cast<uint32_t>(header.dfDevice + device.size() + 1);
    header.dfDriverInfo = static_cast<uint32_t>(header.dfFace + face.size() + 1);
    header.dfExtentTable = static_cast<uint32_t>(header.dfDriverInfo + psName.size() + 1);
    header.dfSize = static_cast<uint32_t>(header.dfExtentTable + 2 * widths.size());
    metrics.etmSize = sizeof metrics;
    metrics.etmMasterUnits = 1000;
    metrics.etmCapHeight = 718;
    metrics.etmLowerCaseAscent = 718;
    metrics.etmLowerCaseDescent = 207;

    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    file.append(reinterpret_cast<const char*>(&metrics), sizeof metrics);
    for (const std::string& text : {device, face, psName}) file.append(text).push_back('\0');
    for (const int16_t width : widths) file.append({static_cast<char>(width & 0xFF), static_cast<char>(width >> 8)});
    return file;
}

}  // namespace test
