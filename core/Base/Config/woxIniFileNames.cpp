#include "core/Base/Config/woxFilenamePattern.h"
#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

void woxIni::setFilenamePattern(const char* text) {
    filenamePattern_ = text;
    parsedPattern_.reset();
    if (filenamePattern_) setUserDefinedIniAttributeFlag(UserSetting::FilenamePattern);
}

void woxIni::setLiteralFilename(std::string_view name) {
    auto pattern = std::make_unique<woxFilenamePattern>(woxFilenamePattern::literal(name));
    setFilenamePattern(('"' + std::string(name) + '"').c_str());
    parsedPattern_ = std::move(pattern);
}

int woxIni::parseFilenamePattern() const {
    if (!parsedPattern_) parsedPattern_ = std::make_unique<woxFilenamePattern>(filenamePattern_.get());
    return toNumber(parsedPattern_->status());
}

int woxIni::getFilenameFormatListCount() const {
    return parsedPattern_ ? static_cast<int>(parsedPattern_->pieces().size()) : -1;
}

int woxIni::getFilenameWordListCount() const {
    return parsedPattern_ && !parsedPattern_->words().empty() ? static_cast<int>(parsedPattern_->words().size()) : -1;
}

woxNullableText woxIni::buildFilename(int64_t pageId, int64_t documentId, const char* processId,
                                      const char* spoolName) const {
    if (parseFilenamePattern() < 0) return {};
    std::string name = parsedPattern_->expand({pageId, documentId, orEmpty(processId), orEmpty(spoolName)});
    // A field that a zero precision empties, such as the page number that a file of a whole document has as 0, would
    // leave the file only its extension. A document without a name of its own, as a caller that keeps its output in
    // memory may give, is no fault of the pattern.
    if (name.empty() && !isNullOrEmpty(spoolName)) {
        throwMessage(
            ErrorId::InvalidParameter, "Settings", "FilenamePattern",
            formatText("%s: the format makes an empty name for the file of document %lld, page %lld",
                       filenamePattern_.get(), static_cast<long long>(documentId), static_cast<long long>(pageId))
                .c_str());
    }
    return name;
}

void woxIni::setUniqueFileName(const char* text) {
    if (text) uniqueFileName_ = isOn(text) || isWord(text, "-u");
}

void woxIni::addInputFilename(const char* name) {
    if (name) inputFilenames_.emplace_back(name);
}
