#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePageLines.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_SERVICE(woxGCGID2UnicodeDef, GCGID2UnicodeDef, DS_GCGID2UNICODE_DEF);

namespace {

/// The value of an id that spells it, "UNIC" and four hexadecimal digits (UNIC2014 is the em dash); -1 for any other
/// id, and for one that spells no character (half of a surrogate pair).
int spelledUnicodeValue(std::string_view gcgid) {
    constexpr std::string_view kPrefix = "UNIC";
    constexpr size_t kDigits = 4;
    constexpr int kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF;
    if (gcgid.size() != kPrefix.size() + kDigits || !equalsIgnoringCase(gcgid.substr(0, kPrefix.size()), kPrefix))
        return -1;
    const std::string_view digits = gcgid.substr(kPrefix.size());
    if (!std::ranges::all_of(digits, [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)); }))
        return -1;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value >= kFirstSurrogate && value <= kLastSurrogate ? -1 : value;
}

}  // namespace

bool woxGCGID2UnicodeDef::open(const woxIni& settings) {
    file_ = woxUtils::openFile(settings.getCodePagePath(), settings.getGCGID2UnicodeDef(), 'r');
    return file_ != nullptr;
}

void woxGCGID2UnicodeDef::load(const woxIni& settings) {
    loaded_ = false;
    if (!open(settings)) return;

    const woxFileHandle file = std::move(file_);
    forEachEntryLine(file.get(), [this, &settings](const std::string& line) {
        const size_t equals = line.find('=');
        const std::string rest = equals == line.npos ? "" : line.substr(equals + 1);
        const int unicode = parseUnicodeField(trimmed(rest.substr(0, rest.find(';')), woxString::kWhiteSpace));
        if (unicode < 0) {
            logLine(LogFlag::Detail, "Warning! %s: No matching unicode entry: %s\n", settings.getGCGID2UnicodeDef(),
                    line.c_str());
            return;
        }
        add(std::string(trimmed(line.substr(0, equals), woxString::kWhiteSpace)).c_str(), unicode);
    });
    loaded_ = true;
}

void woxGCGID2UnicodeDef::add(const char* gcgid, int unicode) {
    if (gcgid) byLowerCaseName_.try_emplace(lowerCase(gcgid), unicode);
}

int woxGCGID2UnicodeDef::getUnicodeValue(const char* gcgid) const {
    if (!gcgid) return -1;
    const auto found = byLowerCaseName_.find(lowerCase(gcgid));
    return found == byLowerCaseName_.end() ? spelledUnicodeValue(gcgid) : found->second;
}
