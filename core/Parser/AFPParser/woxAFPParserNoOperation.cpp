#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Resources/woxResourceAliasName.h"
#include "core/DataStructures/Resources/woxResourceNameMapper.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr std::string_view kAliasMarker = "WOX,M";
constexpr std::string_view kDateMarker = "RESDATE";
constexpr size_t kDateLength = 8;

/// The first letter of the alias tells the kind of resource. Null for an unknown one.
std::unique_ptr<woxResourceAliasName> createAlias(char kind, const char* definition) {
    switch (upperCase(kind)) {
    case 'B': return std::make_unique<woxObjectAliasName>();
    case 'C': {
        auto alias = std::make_unique<woxCharSetAliasName>();
        alias->addAliasFont(woxUtils::fetchValue(definition, 2, ',').get(),
                            woxUtils::fetchValue(definition, 3, ',').get());
        return alias;
    }
    case 'F': return std::make_unique<woxFormDefAliasName>();
    case 'G': return std::make_unique<woxGOCAAliasName>();
    case 'O': return std::make_unique<woxOverlayAliasName>();
    case 'S': return std::make_unique<woxPageSegmentAliasName>();
    case 'T': return std::make_unique<woxCodePageAliasName>();
    case 'X': return std::make_unique<woxCodedFontAliasName>();
    default: return nullptr;
    }
}

/// "NAME=ALIAS" defines an alias that is in use, "NAME#ALIAS" one that is not.
void defineAlias(std::string definition) {
    size_t separator = definition.find('=', 1);
    const bool used = separator != std::string::npos;
    if (!used) separator = definition.find('#', 1);
    if (separator == std::string::npos) return;
    definition[separator] = '=';

    std::unique_ptr<woxResourceAliasName> alias = createAlias(definition[separator + 1], definition.c_str());
    if (!alias) return;
    alias->setUsed(used);
    alias->setResourceName(woxUtils::fetchKeyOfLine(definition.data()).get());
    alias->setAliasName(woxUtils::fetchValue(definition.c_str(), 1, ',').get());
    woxGlobalDSPool::getSingleton()->getResourceNameMapper()->addAliasName(std::move(alias));
}

}  // namespace

std::optional<_NoOperationData> woxAFPParser::readNoOperation() {
    logStructuredField("NOP", "No Operation");
    if (!field_) return std::nullopt;
    const woxByteSpan bytes = field_->unreadBytes();
    if (bytes.empty()) {
        logLine(LogFlag::Fields, "No Operation: no data found");
        return std::nullopt;
    }

    _NoOperationData data{woxUtils::XlateData(bytes), {bytes.begin(), bytes.end()}};
    if (logWants(LogFlag::Data)) {
        logHexLines(theLog(), bytes);
        theLog().logInfo("%s", data.text.c_str());
    }
    if (data.text.size() >= kDateMarker.size() + kDateLength && settings().isCustomer(switches::kPellora)) {
        extractTimeStamp(data.text);
    }
    return data;
}

void woxAFPParser::processNoOperationData(_NoOperationData data) const {
    if (settings().isWOXNOP() && data.text.find(kAliasMarker) != std::string::npos) {
        defineAlias(data.text.substr(std::min(data.text.size(), kAliasMarker.size() + 1)));
    } else {
        keepNoOperation(std::move(data));
    }
}

void woxAFPParser::keepNoOperation(_NoOperationData data) {
    auto record = std::make_unique<woxNOP>(data.text.c_str());
    record->setEBCDICValue(std::move(data.ebcdic));
    woxGlobalDSPool::getSingleton()->getGlobalNOP()->add(std::move(record));
}

void woxAFPParser::extractTimeStamp(std::string& text) {
    constexpr size_t kDateStart = kDateMarker.size() + 1;
    if (!text.starts_with(kDateMarker) || text.size() <= kDateStart) return;

    text.resize(std::min(text.size(), kDateStart + kDateLength));
    const char* date = &text[kDateStart];
    if (woxUtils::isInt(date) && isValidTimeStamp(date)) setResourceDate(date);
}

bool woxAFPParser::isValidTimeStamp(const char* date) {
    const int year = extractInt(date, 0, 4);
    const int month = extractInt(date, 4, 2);
    const int day = extractInt(date, 6, 2);
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int woxAFPParser::extractInt(const char* text, int offset, int count) {
    if (!text) return -1;
    const std::string digits(asText(clampedSpan(asBytes(text), offset, count)));
    return woxUtils::isInt(digits.c_str()) ? std::atoi(digits.c_str()) : 0;
}
