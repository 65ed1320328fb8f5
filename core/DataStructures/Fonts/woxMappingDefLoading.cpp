#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxResNames.h"

// Reading the file.

namespace {

/// The widths of the fields of the file format, without their terminators.
enum FieldWidth : size_t {
    kNameWidth = 8,
    kCharSetFGIDWidth = 10,
    kCPGIDWidth = 9,
    kLongNameWidth = 127,
    kStyleWidth = 11,
    kWeightWidth = 19,
};

std::string trimmedText(std::string_view text) {
    return std::string(trimmed(text, woxString::kWhiteSpace));
}

std::string cut(std::string_view text, size_t width) {
    return std::string(text.substr(0, width));
}

std::string field(std::string_view text, size_t width) {
    return cut(trimmed(text, woxString::kWhiteSpace), width);
}

/// An optional '-', then digits with at most one '.'.
std::optional<int> numberIn(std::string_view text) {
    text = trimmed(text, woxString::kWhiteSpace);
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    const bool wellFormed = std::ranges::any_of(digits, [](char c) { return c >= '0' && c <= '9'; }) &&
                            std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
                            std::ranges::count(digits, '.') <= 1;
    if (!wellFormed) return std::nullopt;
    return static_cast<int>(std::strtol(std::string(text).c_str(), nullptr, 10));
}

/// One line of a section: "key = value1, value2, ...". A line that begins with ';' after trimming has neither.
struct KeyValues {
    explicit KeyValues(std::string_view line) {
        const std::string_view text = trimmed(line, woxString::kWhiteSpace);
        const size_t equals = text.find('=');
        if (text.starts_with(';') || equals == text.npos) return;
        key = text.substr(0, equals);
        for (std::string_view rest = text.substr(equals + 1);;) {
            const size_t comma = rest.find(',');
            values.push_back(rest.substr(0, comma));
            if (comma == rest.npos) break;
            rest.remove_prefix(comma + 1);
        }
    }

    /// Counts from 1, untrimmed. An empty first or last value is none; one between two commas is there.
    std::optional<std::string_view> value(size_t number) const {
        if (number < 1 || number > values.size()) return std::nullopt;
        const std::string_view text = values[number - 1];
        if (text.empty() && (number == 1 || number == values.size())) return std::nullopt;
        return text;
    }
    std::string_view valueOrEmpty(size_t number) const { return value(number).value_or(""); }

    std::string_view key;
    std::vector<std::string_view> values;
};

/// Splits at any run of the separator; empty items vanish.
std::vector<std::string_view> splitRuns(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    while (!text.empty()) {
        const size_t end = text.find(separator);
        if (end != 0) items.push_back(text.substr(0, end));
        if (end == text.npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

std::unique_ptr<woxAliasFont> aliasFont(std::string_view item, bool splitFileName) {
    auto alias = std::make_unique<woxAliasFont>();
    const size_t colon = splitFileName ? item.find(':') : item.npos;
    alias->setName(std::string(item.substr(0, colon)).c_str());
    if (colon != item.npos) alias->setPFBName(std::string(item.substr(colon + 1)).c_str());
    return alias;
}

void addDefaults(std::unique_ptr<woxLinkedList<char>>& list, std::string_view items) {
    if (list) return;
    list = std::make_unique<woxLinkedList<char>>(true);
    for (const std::string_view item : splitRuns(items, ',')) list->addCopy(std::string(item).c_str());
}

enum class FontNameSections { AFPFont, PDF, Other };

FontNameSections fontNameSections(const woxIni& ini) {
    if (ini.getOutputFormat() == OutputFormat::AFP && ini.isCodedOutput()) return FontNameSections::AFPFont;
    return isPDFOutput(ini.getOutputFormat()) ? FontNameSections::PDF : FontNameSections::Other;
}

}  // namespace

/// Reads the file line by line and keeps the line at hand. Lines are read whole, so the tail of a long one never
/// counts as a line of its own.
class woxMappingDef::Reader {
public:
    Reader(woxMappingDef& definition, std::FILE* file, const woxIni& settings)
        : definition_(definition), file_(file), settings_(settings) {}

    const woxIni& settings() const { return settings_; }

    const std::string& line() const { return line_; }
    bool atEnd() const { return atEnd_; }

    /// Skips comments in the first column. At the end of the file the line is empty.
    void next() {
        std::string text;
        while (true) {
            if (!woxUtils::readLine(file_, text, false)) {
                if (std::ferror(file_)) throwMessage(ErrorId::FileReadFailed);
                atEnd_ = true;
                line_.clear();
                return;
            }
            if (!text.starts_with(';')) break;
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        line_ = std::move(text);
    }

    /// Runs `read` for each data line up to the next section line or the end of the file.
    template <typename Read>
    void section(Read read) {
        for (next(); !atEnd_ && !isSectionLine(line_); next()) {
            if (!trimmed(line_, woxString::kWhiteSpace).empty()) read(line_);
        }
    }

    void codedFonts() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            FOCA_CODEDFONTMAP entry{field(parts.key, kNameWidth), field(parts.valueOrEmpty(1), kNameWidth),
                                    field(parts.valueOrEmpty(2), kNameWidth)};
            if (!definition_.checkAndAddCodedFont(std::move(entry))) duplicate("XFONT", line);
        });
    }

    void characterSets() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            const std::optional<int> height = numberIn(parts.valueOrEmpty(2));
            const std::optional<int> width = numberIn(parts.valueOrEmpty(3));
            if (!height || !width) throwMessage(ErrorId::InvalidCharsetFontHeight, line);
            FOCA_CHARACTERSET entry{field(parts.key, kNameWidth),
                                    field(parts.valueOrEmpty(1), kCharSetFGIDWidth),
                                    *height,
                                    *width,
                                    parts.valueOrEmpty(4) == "1",
                                    parts.valueOrEmpty(5) == "1"};
            if (!definition_.checkAndAddCharacterSet(std::move(entry))) duplicate("CHARSET", line);
        });
    }

    void fontGroups() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            tagFOCA_FONTGROUP entry{field(parts.key, kNameWidth), field(parts.valueOrEmpty(1), kLongNameWidth),
                                    field(parts.valueOrEmpty(2), kStyleWidth),
                                    field(parts.valueOrEmpty(3), kWeightWidth), parts.valueOrEmpty(4) == "1"};
            if (!definition_.checkAndAddFontGroup(std::move(entry))) duplicate("FGID", line);
        });
    }

    // The values of these lines are names as they stand between the commas, blanks included.
    void fontNames() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            tagFOCA_FONTNAME entry;
            entry.logicalName = field(parts.key, kLongNameWidth);
            entry.fontName = entry.logicalName;
            if (const auto first = parts.value(1)) {
                entry.aliases = std::make_unique<woxLinkedList<woxAliasFont>>(true);
                const size_t colon = first->find(':');
                entry.fontName = cut(first->substr(0, colon), kLongNameWidth);
                if (colon != first->npos) entry.aliases->add(aliasFont(*first, true).release());
                for (size_t number = 2; number <= parts.values.size(); ++number) {
                    entry.aliases->add(aliasFont(parts.values[number - 1], true).release());
                }
            }
            definition_.add(std::move(entry));
        });
    }

    void codePages() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            FOCA_CODEPAGEMAP entry{field(parts.key, kNameWidth), field(parts.valueOrEmpty(1), kCPGIDWidth),
                                   field(parts.valueOrEmpty(2), kCPGIDWidth)};
            if (!definition_.checkAndAddCodePage(std::move(entry))) duplicate("CODEPG", line);
        });
    }

    void afpFontNames() {
        section([&](const std::string& line) { afpFontName(line); });
        if (settings_.isDevTest()) definition_.printAFPFontSection();
    }

    void renderingRules() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            const std::optional<int> flag = numberIn(parts.valueOrEmpty(1));
            if (!flag || *flag < 0 || *flag > 2) invalid("CHARSET RENDERING", line);
            tagCHARSET_RENDERING rule{field(parts.key, kLongNameWidth), static_cast<WOX_MD_CSR_FLAG>(*flag),
                                      woxRenderingOption::NotSet};
            if (rule.flag == WOX_MD_CSR_FLAG::AFPFont && parts.value(2)) {
                const std::optional<int> option = numberIn(*parts.value(2));
                if (!option || *option < 1 || *option > 3) invalid("CHARSET RENDERING", line);
                rule.option = static_cast<woxRenderingOption>(*option);
            }
            definition_.add(std::move(rule));
        });
    }

    void fontSuffixes() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            std::unique_ptr<woxLinkedList<char>>* list = nullptr;
            if (parts.key.find("BoldItalicSuffix") != parts.key.npos) {
                list = &definition_.boldItalicSuffixes_;
            } else if (parts.key.find("BoldSuffix") != parts.key.npos) {
                list = &definition_.boldSuffixes_;
            } else if (parts.key.find("ItalicSuffix") != parts.key.npos) {
                list = &definition_.italicSuffixes_;
            }
            if (!list) {
                logLine(LogFlag::General, "Warning! Invalid line under %s in %s\n\t\t\"%s\"", "[FONTSUFFIX]",
                        fileNameOr("NULL"), line.c_str());
                return;
            }
            if (!*list) *list = std::make_unique<woxLinkedList<char>>(true);
            for (size_t number = 1; number <= parts.values.size(); ++number) {
                const std::string value = trimmedText(parts.valueOrEmpty(number));
                if (!value.empty()) (*list)->addCopy(value.c_str());
            }
        });
    }

    void inputFontAliases() {
        section([&](const std::string& line) {
            const KeyValues parts(line);
            tagInputFontAlias entry{field(parts.key, kLongNameWidth), nullptr};
            if (parts.value(1)) {
                entry.aliases = std::make_unique<woxLinkedList<woxAliasFont>>(true);
                for (const std::string_view value : parts.values) entry.aliases->add(aliasFont(value, false).release());
            }
            definition_.add(std::move(entry));
        });
    }

    void globalIds() {
        section([&](const std::string& line) { definition_.addGCSGIDEntry(line); });
    }

private:
    [[noreturn]] static void duplicate(const char* section, const std::string& line) {
        throwMessage(ErrorId::MappingValueDuplicate, section, line);
    }

    [[noreturn]] static void invalid(const char* section, const std::string& line) {
        throwMessage(ErrorId::MappingValueInvalid, section, line);
    }

    void afpFontName(const std::string& line) {
        const size_t equals = line.find('=');
        const std::string key = equals == line.npos ? "" : trimmedText(std::string_view(line).substr(0, equals));
        const std::string value = equals == line.npos ? "" : trimmedText(std::string_view(line).substr(equals + 1));
        if (key.empty() || value.empty()) return;

        const auto reject = [&](const char* reason) {
            logLine(LogFlag::General, "[%s] %s: Warning! Invalid entry (%s). Reason: %s", fileNameOr("(null)"),
                    "[AFPFONT]", line.c_str(), reason);
        };

        const std::vector<std::string_view> items = splitRuns(value, ',');
        const std::string fontName = items.empty() ? "" : trimmedText(items[0]);
        if (items.empty() || items.size() > 2 || fontName.empty()) return reject("Insufficient values");

        const std::vector<std::string_view> keyParts = splitRuns(key, '#');
        const std::string typeface = keyParts.empty() ? "" : trimmedText(keyParts[0]);
        if (keyParts.size() > 4 || typeface.empty()) return reject("Malformed key");

        tagAFP_FONTNAME entry;
        const auto is = [&](size_t part, const char* word) {
            return equalsIgnoringCase(trimmed(keyParts[part], woxString::kWhiteSpace), word);
        };
        const auto isPosture = [&](size_t part) { return is(part, "italic") || is(part, "oblique"); };
        if (keyParts.size() == 4 && isPosture(3)) entry.italic = true;
        if (keyParts.size() >= 3) {
            if (is(2, "bold")) {
                entry.weight = WOX_FONT_WEIGHT::Bold;
            } else if (!is(2, "light") && isPosture(2)) {
                entry.italic = true;
            }
        }
        if (keyParts.size() >= 2) {
            if (numberIn(keyParts[1])) {
                entry.pointSize = std::strtof(std::string(keyParts[1]).c_str(), nullptr);
            } else if (is(1, "bold")) {
                entry.weight = WOX_FONT_WEIGHT::Bold;
            }
        }

        entry.key = key;
        entry.typeface = typeface;
        const char first = upperCase(fontName[0]);
        if (first == 'X') entry.codedFontName = cut(fontName, kNameWidth);
        if (first == 'C') entry.characterSetName = cut(fontName, kNameWidth);
        entry.outline = fontName.size() > 1 && upperCase(fontName[1]) == 'Z';
        if (items.size() == 2) entry.codePageName = field(items[1], kNameWidth);
        definition_.add(std::move(entry));
    }

    const char* fileNameOr(const char* none) const {
        const char* name = settings_.getMappingDefFileName();
        return name ? name : none;
    }

    woxMappingDef& definition_;
    std::FILE* file_;
    const woxIni& settings_;
    std::string line_;
    bool atEnd_ = false;
};

bool woxMappingDef::isSectionLine(std::string_view line) {
    const size_t open = line.find('[');
    return open != line.npos && line.find(']', open + 1) != line.npos;
}

namespace {

/// The name of the mapping file when the settings name none of their own.
constexpr std::string_view kDefaultFileName = "mapping.def";

/// Where the settings place the mapping file: a name without a directory lies in the code page directory. Empty when
/// they name none.
std::string mappingFilePath(const woxIni& ini) {
    const std::string configured = orEmpty(ini.getMappingDefFileName());
    const size_t slash = configured.rfind('/');
    std::string directory = slash == configured.npos ? orEmpty(ini.getCodePagePath()) : configured.substr(0, slash + 1);
    const std::string name = slash == configured.npos ? configured : configured.substr(slash + 1);
    if (name.empty()) return {};
    if (!directory.empty() && !directory.ends_with('/')) directory += '/';
    return directory + name;
}

}  // namespace

std::FILE* woxMappingDef::openFile(const woxIni& ini) {
    const std::string path = mappingFilePath(ini);
    return path.empty() ? nullptr : std::fopen(path.c_str(), "r");
}

bool woxMappingDef::load(const woxIni& settings) {
    open_ = false;
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(openFile(settings), &std::fclose);
    if (!file) {
        // Without the default file the built-in mapping serves; a file that the user named and that is not there
        // would leave every font to that mapping unnoticed.
        const int reason = errno;
        const char* configured = settings.getMappingDefFileName();
        if (configured && configured != kDefaultFileName) {
            throwMessage(ErrorId::FileOpenFailed, mappingFilePath(settings).c_str(), std::strerror(reason));
        }
        return false;
    }

    Reader reader(*this, file.get(), settings);
    try {
        readSections(reader);
    } catch (...) {
        const char* name = orEmpty(settings.getMappingDefFileName());
        warnAndLog(LogFlag::General, "Warning! Unable to read MappingDef file %s\n", name);
        throw;
    }

    addDefaults(boldSuffixes_, "b,-Bold");
    addDefaults(italicSuffixes_, "i,-Italic,-Oblique");
    addDefaults(boldItalicSuffixes_, "bi,-BoldItalic,-BoldOblique");
    open_ = true;
    return true;
}

void woxMappingDef::readSections(Reader& reader) {
    const FontNameSections fontNames = fontNameSections(reader.settings());
    const char* fontNameHeader = fontNames == FontNameSections::PDF ? "[PDFFONT]" : "[UNIXFONT]";
    const char* otherFontNameHeader = fontNames == FontNameSections::PDF ? "[FONT]" : "[PC FONT]";
    const auto holds = [&](const char* header) { return reader.line().find(header) != std::string::npos; };

    for (reader.next(); !reader.atEnd();) {
        if (holds("[XFONT]")) {
            reader.codedFonts();
        } else if (holds("[CHARSET]")) {
            reader.characterSets();
        } else if (holds("[FGID]")) {
            reader.fontGroups();
        } else if (fontNames == FontNameSections::AFPFont && holds("[AFPFONT]")) {
            reader.afpFontNames();
        } else if (fontNames != FontNameSections::AFPFont && (holds(fontNameHeader) || holds(otherFontNameHeader))) {
            reader.fontNames();
        } else if (holds("[CODEPG]")) {
            reader.codePages();
        } else if (holds("[CHARSET RENDERING]")) {
            reader.renderingRules();
        } else if (holds("[FONTSUFFIX]")) {
            reader.fontSuffixes();
        } else if (holds("[INPUT FONT ALIASES]")) {
            reader.inputFontAliases();
        } else if (holds("[GCSGID]")) {
            reader.globalIds();
        } else {
            reader.next();
        }
    }
}

void woxMappingDef::addGCSGIDEntry(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == line.npos || equals == 0) return;

    const std::string_view key = line.substr(0, equals);
    const size_t comma = key.find(',');
    const std::string first = trimmedText(key.substr(0, comma));
    int gcsgid = -1;
    if (equalsIgnoringCase(first, kDefaultResName)) {
        gcsgid = tagGCSGID::kDefaultId;
    } else if (const std::optional<int> number = numberIn(first)) {
        gcsgid = *number;
    }

    int fgid = tagGCSGID::kDefaultId;
    if (comma != key.npos) {
        const std::optional<int> number = numberIn(key.substr(comma + 1));
        if (number && *number < 1) {
            warnAndLog(LogFlag::General, "Warning! Invalid value given for FGID, using default value\n");
        } else if (number) {
            fgid = *number;
        }
    }
    if (gcsgid < 1) throwMessage(ErrorId::InvalidGcsgid, gcsgid);

    const std::vector<std::string_view> words = splitRuns(line.substr(equals + 1), ' ');
    if (words.empty()) throwMessage(ErrorId::InvalidGcsgidMapping, std::string(line));
    const auto comment = std::ranges::find_if(words, [](std::string_view word) { return word.starts_with(';'); });
    std::string name;
    if (comment - words.begin() == 1) name = cut(trimmedText(words[0]), kNameWidth);
    if (equalsIgnoringCase(name, kDefaultResName)) throwMessage(ErrorId::InvalidGcsgidMapping, name);
    add(tagGCSGID{gcsgid, fgid, std::move(name)});
}
