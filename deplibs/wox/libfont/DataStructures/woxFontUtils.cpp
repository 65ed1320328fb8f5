#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <system_error>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"

namespace {

constexpr const char* kUnhandledType = "Unhandled font type";

/// The private font directories made under each temporary directory, removed when the process ends.
class PrivateDirectories {
public:
    PrivateDirectories() = default;
    PrivateDirectories(const PrivateDirectories&) = delete;
    PrivateDirectories& operator=(const PrivateDirectories&) = delete;
    ~PrivateDirectories() {
        std::error_code ignored;
        for (const auto& [parent, directory] : made_) {
            if (directory.empty()) continue;
            std::filesystem::remove_all(directory, ignored);
            woxUnfinished::forget(directory.substr(0, directory.size() - 1));
        }
    }

    /// Made on the first request; a failure is tried again on the next.
    const std::string& under(const std::string& parent) {
        std::string& directory = made_[parent];
        if (!directory.empty()) return directory;
        std::string pattern = parent.empty() ? woxTempFile::defaultDirectory() : parent;
        if (!pattern.ends_with('/')) pattern += '/';
        pattern += "skarvelfontsXXXXXX";
        // The name cannot be foreseen, and the directory is made with mode 0700.
        const woxUnfinished::Hold held;
        if (mkdtemp(pattern.data())) {
            directory = pattern + '/';
            woxUnfinished::add(pattern);
        }
        return directory;
    }

private:
    std::map<std::string, std::string> made_;
};

/// 0 when the file filled the buffer.
int readStart(const char* path, std::span<uint8_t> buffer) {
    const woxFileHandle file(std::fopen(path, "rb"));
    if (!file) return errno;
    if (std::fread(buffer.data(), 1, buffer.size(), file.get()) == buffer.size()) return 0;
    return std::ferror(file.get()) ? errno : woxFontUtils::kUnexpectedEnd;
}

bool hasTextAt(woxByteSpan bytes, size_t offset, std::string_view text) {
    return asText(clampedSpan(bytes, offset)).starts_with(text);
}

bool isTrueType(woxByteSpan start) {
    constexpr uint32_t kVersion = 0x00010000;
    // The version of the fonts of Apple's systems, which other producers write too.
    constexpr uint32_t kAppleVersion = 0x74727565;  // 'true'
    constexpr int kFewestTables = 8;
    constexpr int kMostTables = 64;
    woxByteReader reader(start);
    const uint32_t version = reader.u32();
    const int tables = reader.u16();
    return (version == kVersion || version == kAppleVersion) && tables >= kFewestTables && tables <= kMostTables;
}

bool isPFM(woxByteSpan start, long fileSize) {
    constexpr size_t kDeviceName = sizeof(WOX_FONT_PFM_Header) + sizeof(WOX_FONT_PFM_ExtTextMetrics);
    const auto version = loadLittleEndian<uint16_t>(&start[offsetof(WOX_FONT_PFM_Header, dfVersion)]);
    const auto driverInfo = loadLittleEndian<uint32_t>(&start[offsetof(WOX_FONT_PFM_Header, dfDriverInfo)]);
    return (version == 0x0100 || version == 0x0200) && driverInfo <= fileSize &&
           hasTextAt(start, kDeviceName, tagWOX_FONT_PFM_PSInfo::kPostScriptDevice);
}

bool isPFB(woxByteSpan start) {
    constexpr size_t kSegmentHeaderSize = 6;
    const bool segmented =
        start[0] == woxType1PFBRepresentation::kSegmentMarker && start[1] == woxType1PFBRepresentation::kASCIISegment;
    const size_t text = segmented ? kSegmentHeaderSize : 0;
    // "%!PS-AdobeFont" or, in newer programs, "%!FontType1".
    return hasTextAt(start, text, "%!PS") || hasTextAt(start, text, "%!FontType1");
}

}  // namespace

int woxFontUtils::getFontType(const char* path, WOX_FONT_TYPE* type) {
    const int result = getTrueTypeFontType(path, type);
    return result != 0 || *type != WOX_FT_NONE ? result : getType1FontType(path, type);
}

int woxFontUtils::getTrueTypeFontType(const char* path, WOX_FONT_TYPE* type) {
    *type = WOX_FT_NONE;
    std::array<uint8_t, 8> start;
    if (woxUtils::getFileSize(path) < std::ssize(start)) return 0;
    if (const int failure = readStart(path, start)) return failure;

    if (isTrueType(start)) *type = WOX_FT_TRUETYPE;
    if (hasTextAt(start, 0, "OTTO")) *type = WOX_FT_OPENTYPE;
    return 0;
}

int woxFontUtils::getType1FontType(const char* path, WOX_FONT_TYPE* type) {
    *type = WOX_FT_NONE;
    std::array<uint8_t, 250> start;
    const long size = woxUtils::getFileSize(path);
    if (size <= 0) return kEmptyFile;
    if (size < std::ssize(start)) return 0;
    if (const int failure = readStart(path, start)) return failure;

    if (isPFM(start, size)) {
        *type = WOX_FT_PFM;
    } else if (isPFB(start)) {
        *type = WOX_FT_PFB;
    }
    return 0;
}

const char* woxFontUtils::getFontTypeAsString(WOX_FONT_TYPE type) {
    switch (type) {
    case WOX_FT_AFP: return "AFP";
    case WOX_FT_TYPE1: return "TYPE1";
    case WOX_FT_PFM: return "PFM(TYPE1 Metric)";
    case WOX_FT_PFB: return "PFB(TYPE1 Data)";
    case WOX_FT_TYPE3: return "TYPE3";
    case WOX_FT_TRUETYPE: return "TrueType";
    case WOX_FT_OPENTYPE: return "OpenType";
    case WOX_FT_AFP_CHARSET: return "AFP Characterset";
    default: return kUnhandledType;
    }
}

const char* woxFontUtils::getFontRepTypeAsString(WOX_REP_TYPE type) {
    switch (type) {
    case WOX_RT_AFP: return getFontTypeAsString(WOX_FT_AFP);
    case WOX_RT_PFM: return getFontTypeAsString(WOX_FT_PFM);
    case WOX_RT_PFB: return getFontTypeAsString(WOX_FT_PFB);
    case WOX_RT_TYPE3: return getFontTypeAsString(WOX_FT_TYPE3);
    case WOX_RT_TRUETYPE: return getFontTypeAsString(WOX_FT_TRUETYPE);
    case WOX_RT_OPENTYPE: return getFontTypeAsString(WOX_FT_OPENTYPE);
    case WOX_RT_AFP_CHARSET: return getFontTypeAsString(WOX_FT_AFP_CHARSET);
    case WOX_RT_AFP_CODEPAGE: return "AFP CodePage";
    default: return kUnhandledType;
    }
}

woxBytes woxFontUtils::readRest(woxIOStream& stream) {
    const woxByteSpan held = stream.getData();
    if (!held.empty()) {
        const woxByteSpan rest = clampedSpan(held, static_cast<uint64_t>(std::max(0L, stream.getOffset())));
        return woxBytes(rest.begin(), rest.end());
    }

    constexpr long kChunk = 1 << 20;
    woxBytes bytes;
    for (long left = stream.getAvailableBytes(); left > 0; left = stream.getAvailableBytes()) {
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(std::min(left, kChunk)));
        stream.getBytes(std::span(bytes).subspan(start));
    }
    return bytes;
}

std::string woxFontUtils::toFileName(std::string_view name) {
    std::string fileName(name);
    std::ranges::replace_if(
        fileName, [](char c) { return c == '/' || c == '|'; }, '_');
    return fileName;
}

woxFontDumps woxFontDumps::of(const woxIni& settings) {
    return {settings.isDevTest(), settings.getTempPath()};
}

void woxFontUtils::writeDumpFile(const woxFontDumps& dumps, std::string_view name, woxByteSpan content) {
    const std::string path = orEmpty(dumps.directory) + toFileName(name);
    // A dump that fails must not fail the conversion.
    static_cast<void>(woxUtils::writeFile(path.c_str(), content));
}

const std::string& woxFontUtils::privateFontDirectory(const char* temporaryDirectory) {
    static PrivateDirectories directories;
    return directories.under(orEmpty(temporaryDirectory));
}

std::span<uint8_t> woxFontUtils::cr2lf(std::span<uint8_t> bytes) {
    std::ranges::replace(bytes, '\r', '\n');
    return bytes;
}
