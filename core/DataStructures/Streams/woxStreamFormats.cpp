#include <algorithm>
#include <memory>
#include <optional>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/common/woxText.h"

// The recognition of the format of a file or stream, which reads them, beside the streams.

namespace {

using Format = _woxFileFormat;

constexpr int kHeaderSize = 80;

/// Whether the action ran without a program exception, which has reported itself.
bool succeeds(auto action) {
    try {
        action();
        return true;
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> reported(caught);
        return false;
    }
}

woxBytes readHeader(woxStream& stream) {
    if (stream.getOffset() != 0) stream.setOffset(0);
    if (stream.getType() != woxStream::TYPE_CHECKOUT) return stream.getBytes(kHeaderSize);

    // A check-out stream cannot come back to a document once it has read beyond it.
    const woxByteSpan header = clampedSpan(stream.peek(), 0, kHeaderSize);
    return {header.begin(), header.end()};
}

}  // namespace

_woxFileFormat woxUtils::getFileFormat(const woxIni& settings, const char* fileName) {
    const bool standardInput = equalsIgnoringCase(fileName, "stdin");
    if (!fileName || (!standardInput && !isFileExists(fileName, nullptr))) return Format::Unknown;
    if (standardInput && !settings.isDefault(UserSetting::InputFormat)) return getFileFormat(settings, woxByteSpan());
    woxFileStream file(standardInput ? "stdin" : fileName);
    file.open();
    return getFileFormat(settings, file.getBytes(static_cast<int>(std::min(file.getDataLen(), kFormatWindow))));
}

_woxFileFormat woxUtils::getFileFormat(const woxIni& settings, woxStream* stream) {
    if (!stream) return Format::Unknown;

    std::optional<long> offset;
    woxBytes header;
    const bool read = succeeds([&] {
        if (!stream->isOpen()) stream->open();
        offset = stream->getOffset();
        header = readHeader(*stream);
    });
    const bool restored = offset && succeeds([&] { stream->setOffset(*offset); });
    if (read && restored) return getFileFormat(settings, header);

    printUnlessQuiet("Warning! Unable to read header details from %s\n",
                     stream->getName() ? stream->getName() : "null");
    return Format::Unknown;
}
