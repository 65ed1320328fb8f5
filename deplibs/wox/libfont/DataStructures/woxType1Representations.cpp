#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxHandles.h"

namespace {

void writeFontFile(const char* path, woxByteSpan content) {
    woxFileHandle file(std::fopen(path, "wb"));
    if (!file) throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));

    const bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
    if (std::fclose(file.release()) == 0 && written) return;
    if (woxUtils::isFile(path)) std::remove(path);
    throwMessage(ErrorId::StreamWriteFailed, path, "");
}

template <typename Record>
void appendRecord(woxBytes& out, const Record& record) {
    appendBytes(out, {reinterpret_cast<const uint8_t*>(&record), sizeof record});
}

void appendTerminated(woxBytes& out, const std::string& text) {
    appendBytes(out, asBytes(text));
    out.push_back(0);
}

}  // namespace

int woxType1PFBRepresentation::writeToFile(const char* path) const {
    if (!path || !ascii1_ || !binary_ || !ascii2_) return kNoFileForm;

    woxBytes file;
    const auto appendSegment = [&](SegmentType type, woxByteSpan data) {
        file.insert(file.end(), {kSegmentMarker, type});
        appendLittleEndian<4>(file, data.size());
        appendBytes(file, data);
    };
    appendSegment(kASCIISegment, *ascii1_);
    appendSegment(kBinarySegment, *binary_);
    appendSegment(kASCIISegment, *ascii2_);
    file.insert(file.end(), {kSegmentMarker, kEndOfFile});
    writeFontFile(path, file);
    return 0;
}

int woxType1PFMRepresentation::writeToFile(const char* path) const {
    const std::vector<int16_t> widths = getWidthArray(getFirstUsedChar(), getLastUsedChar());
    if (!path || !header_ || !textMetrics_ || !psInfo_ || widths.empty()) return kNoFileForm;

    woxBytes file;
    appendRecord(file, *header_);
    appendRecord(file, *textMetrics_);
    appendTerminated(file, psInfo_->deviceName);
    appendTerminated(file, psInfo_->faceName);
    appendTerminated(file, psInfo_->psFontName);
    for (const int16_t width : widths) appendLittleEndian<2>(file, width);
    writeFontFile(path, file);
    return 0;
}
