#include "core/Parser/Config/woxIniParser.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kWorkingDirectory[] = ".";

std::string trim(std::string_view text) {
    return std::string(trimmed(text, " \t\n\v\f\r"));
}

void trimEach(woxIniParser::Items& items) {
    for (std::string& item : items) item = trim(item);
}

}  // namespace

woxIniParser::woxIniParser(const woxIni& settings) {
    setINIFilePath(settings.getINIFilePath());
    setINIFileName(settings.getINIFileName());
}

void woxIniParser::setINIFileName(const char* name) {
    const std::string_view path = orEmpty(name);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        fileName_ = name;
    } else {
        directory_ = std::string(path.substr(0, slash + 1));
        fileName_ = name + slash + 1;
    }
}

void woxIniParser::setINIFilePath(const char* directory) {
    std::string path = orEmpty(directory);
    directory_ = directory ? woxUtils::checkAndAddSlash(path).c_str() : nullptr;
}

int woxIniParser::open() {
    if (file_) return 0;
    const char* name = fileName_.orElse("");
    std::string tried(directory_.view());
    file_ = woxUtils::openFile((tried + name).c_str(), 'r');
    if (file_) return 0;

    printConsole("Invalid ini file name (%s) or path (%s), Searching ini on default path (%s)\n", name, tried.c_str(),
                 kWorkingDirectory);
    file_ = woxUtils::openFile(formatText("%s/%s", kWorkingDirectory, name).c_str(), 'r');
    if (!file_) throwMessage(ErrorId::IniFileNotFound, name, tried + ',' + kWorkingDirectory);
    return 0;
}

std::optional<std::string> woxIniParser::readUntrimmedLine() {
    std::string line;
    if (!file_ || !woxUtils::readLine(file_.get(), line, true)) return std::nullopt;
    return line;
}

const char* woxIniParser::readLine() {
    const std::optional<std::string> line = readUntrimmedLine();
    currentLine_ = line ? woxNullableText(trim(*line)) : woxNullableText();
    return currentLine_.get();
}

bool woxIniParser::isSectionFound(const char* section) {
    if (!file_ || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
        throwMessage(ErrorId::SeekFailed, std::string(directory_.view()).append(fileName_.view()));
    }
    if (!isNullOrEmpty(section)) {
        const std::string header = formatText("[%s]", section);
        while (const auto line = readUntrimmedLine()) {
            if (equalsIgnoringCase(trim(*line), header)) return true;
        }
    }
    throwMessage(ErrorId::IniSectionNotFound, section, fileName_);
}

std::vector<std::string> woxIniParser::linesOfSection(const char* section) {
    if (!file_ || !section) return {};
    std::vector<std::string> lines;
    try {
        isSectionFound(section);
        // Only a header in the first column ends the section.
        for (auto line = readUntrimmedLine(); line && !line->starts_with('['); line = readUntrimmedLine()) {
            std::string text = trim(*line);
            if (!text.empty() && !text.starts_with(';')) lines.push_back(std::move(text));
        }
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> reported(caught);
        lines.clear();
    }
    return lines;
}

woxNullableText woxIniParser::readSingleEntry(const char* section, const char* key, char separator) {
    Items items = getKeyValuesList(section, key, separator);
    if (items.empty()) return {};
    return std::move(items.front());
}

woxIniParser::Items woxIniParser::getKeyValuesList(const char* section, const char* key, char separator) {
    for (const std::string& line : linesOfSection(section)) {
        const woxNullableText lineKey = keyOf(line);
        if (lineKey && equalsIgnoringCase(lineKey.view(), orEmpty(key))) return trimmedValuesOf(line, separator);
    }
    return {};
}

std::vector<woxIniParser::Items> woxIniParser::getSectionList(const char* section, char separator) {
    std::vector<Items> rows;
    for (const std::string& line : linesOfSection(section)) {
        Items& row = rows.emplace_back(split(line, separator));
        row.erase(std::ranges::find_if(row, &std::string::empty), row.end());
        trimEach(row);
    }
    return rows;
}

std::vector<woxIniParser::Items> woxIniParser::getSection(const char* section, char separator) {
    std::vector<Items> rows;
    for (const std::string& line : linesOfSection(section)) {
        Items& row = rows.emplace_back(trimmedValuesOf(line, separator));
        row.emplace(row.begin(), keyOf(line).view());
    }
    return rows;
}

woxNullableText woxIniParser::keyOf(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos || line.starts_with(';')) return {};
    return trim(line.substr(0, equals));
}

woxIniParser::Items woxIniParser::valuesOf(std::string_view line, char separator) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    Items items = split(line.substr(equals + 1), separator);
    if (!items.empty() && items.front().empty()) items.clear();
    return items;
}

woxIniParser::Items woxIniParser::trimmedValuesOf(std::string_view line, char separator) {
    Items items = valuesOf(line, separator);
    trimEach(items);
    return items;
}

woxNullableText woxIniParser::firstValueOf(std::string_view line, char separator) {
    const Items items = valuesOf(line, separator);
    if (items.empty()) return {};
    return trim(items.front());
}

woxIniParser::Items woxIniParser::split(std::string_view text, char separator) {
    Items items;
    while (!text.empty()) {
        const size_t length = std::min(text.find(separator), text.size());
        items.emplace_back(text.substr(0, length));
        text.remove_prefix(std::min(length + 1, text.size()));
    }
    return items;
}

void woxIniParser::writeLog(const char* text) const {
    woxLogStream* log = getLogStream();
    if (text && log && log->wants(LogFlag::General)) log->logInfo("%s", text);
}
