#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePageLines.h"

WOX_POOL_SERVICE(woxGCGID2UnicodeDef, GCGID2UnicodeDef, DS_GCGID2UNICODE_DEF);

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
    return found == byLowerCaseName_.end() ? -1 : found->second;
}
