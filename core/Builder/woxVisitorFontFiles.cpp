#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxFontParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "deplibs/wox/libfont/Parser/woxType1PFMParser.h"

// Finding and reading the font files that stand for a font.

namespace {

constexpr int kFound = woxUtils::kFontFileFound;
constexpr int kNotFound = woxUtils::kFontFileNotFound;

std::unique_ptr<woxFontParser> createFontParser(WOX_FONT_TYPE type) {
    switch (type) {
    case WOX_FT_TYPE1: return std::make_unique<woxType1PFMParser>();
    case WOX_FT_TRUETYPE:
    case WOX_FT_OPENTYPE: return std::make_unique<woxTTFParser>();
    default: return nullptr;
    }
}

/// What the names of the files of a style end in; null for the regular style.
const woxLinkedList<char>* styleSuffixes(bool bold, bool italic) {
    const woxMappingDef& mapping = theMappingDef();
    if (bold) return italic ? mapping.getBoldItalicSuffixList() : mapping.getBoldSuffixList();
    return italic ? mapping.getItalicSuffixList() : nullptr;
}

/// A "P" and 32 characters: a generated name, which stands for one file and so for one style.
bool isGeneratedName(std::string_view name) {
    constexpr size_t kLength = 33;
    return name.size() == kLength && upperCase(name.front()) == 'P' && name.find(' ') == name.npos;
}

const char* describeExaminationFailure(int result) {
    if (result == woxFontUtils::kEmptyFile) return "File Size is zero";
    return result == woxFontUtils::kUnexpectedEnd ? "Unexpected EOF" : std::strerror(result);
}

/// The font program that came with a font of PDF input, or the file that PDF input found for it. Null for a font
/// that has neither, or one whose file cannot be used: it is then drawn as a font without a file, and one font
/// does not end the run.
const char* checkedFontProgram(const woxAFPFont& font, WOX_FONT_TYPE* type) {
    const char* path = font.getFontResource() ? font.getFontProgramFile() : nullptr;
    if (!path) return nullptr;

    const char* characterSet = font.getCharacterSetName();
    const char* name = font.getAfpFontName();
    if (const int result = woxFontUtils::getFontType(path, type); result != 0) {
        logText(LogFlag::Font, "\n==>%sTF=%s Warning! Font File Name=\"%s\". %s.", orEmpty(characterSet), name, path,
                describeExaminationFailure(result));
        return nullptr;
    }
    if (*type != WOX_FT_TYPE1 && *type != WOX_FT_PFB && *type != WOX_FT_TRUETYPE && *type != WOX_FT_OPENTYPE) {
        logLine(LogFlag::Font, "Warning! CS=%s: TF=%s: Unsupported type (%s) for font (%s).",
                characterSet ? characterSet : "null", name ? name : "null", woxFontUtils::getFontTypeAsString(*type),
                path);
        return nullptr;
    }
    return path;
}

/// The printer font metrics laid beside a Type 1 program of the font folder under its name; empty when there are
/// none. The font folder gives a face of PDF input as that pair, of which PDF input keeps the program only.
std::string metricsBeside(const char* program) {
    const woxNullableText directory = woxUtils::getPathString(program);
    const woxNullableText stem = woxUtils::getFileNameOnly(program, false);
    std::string metricFile, dataFile;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    const int found = woxUtils::searchFontDirectory(directory.get(), stem.get(), nullptr, metricFile, dataFile, true,
                                                    false, &type, "", &theLog());
    return found == kFound && type == WOX_FT_PFM ? metricFile : std::string();
}

}  // namespace

woxFontRepresentation* woxVisitor::parseFontFile(const char* path, WOX_FONT_TYPE type, bool parseWidths) {
    const std::unique_ptr<woxFontParser> parser = createFontParser(type);
    if (!parser) return nullptr;
    parser->setName(path);
    parser->setQuietMode(ini_->isQuiet());
    parser->setLogStream(&theLog());
    parser->setParseWidth(parseWidths);

    std::unique_ptr<woxFontRepresentation> font = parser->parse(path);
    woxFontRepresentation* borrowed = font.get();
    woxGlobalDSPool::getSingleton()->addFontRep(std::move(font));
    return borrowed;
}

int woxVisitor::findExternalFontFile(woxIni& settings, woxAFPFont* font, const char* name, bool bold, bool italic,
                                     const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                                     std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type,
                                     bool skipOwnName) {
    if (settings.isWOXNOP()) {
        return findExternalFontFileForNOP(settings, font, name, bold, italic, aliases, metricFile, dataFile, wantMetric,
                                          wantData, type);
    }
    if (font && font->isPDFFont()) {
        const char* program = checkedFontProgram(*font, type);
        metricFile = dataFile = orEmpty(program);
        if (!program) return kNotFound;
        // A Type 1 program of the font folder is measured by its metrics; one without them is no face to use.
        if (*type == WOX_FT_PFB && !font->isFontEmbeded() && wantMetric) {
            metricFile = metricsBeside(program);
            if (metricFile.empty()) {
                dataFile.clear();
                return kNotFound;
            }
        }
        return kFound;
    }

    const auto finds = [&](const char* candidate) {
        return findExternalFontFile(settings.getExtFontDir(), candidate, styleSuffixes(bold, italic), metricFile,
                                    dataFile, wantMetric, wantData, type, font ? font->getCharacterSetName() : nullptr,
                                    &theLog()) == kFound;
    };

    metricFile.clear();
    dataFile.clear();
    const char* ownName = font ? font->getAfpFontName() : name;
    if (!skipOwnName && !isNullOrEmpty(ownName) && finds(ownName)) return kFound;
    if (!aliases) return kNotFound;
    for (const woxAliasFont* alias : *aliases) {
        if (finds(alias->getName())) return kFound;
    }
    return kNotFound;
}

int woxVisitor::findExternalFontFile(const char* directory, const char* name, const woxLinkedList<char>* suffixes,
                                     std::string& metricFile, std::string& dataFile, bool wantMetric, bool wantData,
                                     WOX_FONT_TYPE* type, const char* characterSet, woxLogStream* log) {
    const auto search = [&](const char* suffix) {
        return findExternalFontFile(directory, name, suffix, metricFile, dataFile, wantMetric, wantData, type,
                                    characterSet, log);
    };

    if (!suffixes) return search(nullptr);
    for (const char* suffix : *suffixes) {
        if (search(suffix) == kFound) return kFound;
    }
    return kNotFound;
}

int woxVisitor::findExternalFontFile(const char* directory, const char* name, const char* suffix,
                                     std::string& metricFile, std::string& dataFile, bool wantMetric, bool wantData,
                                     WOX_FONT_TYPE* type, const char* characterSet, woxLogStream* log) {
    const std::string logPrefix = characterSet ? formatText("CS=%s ", characterSet) : "";
    return woxUtils::searchFontDirectory(directory, name, suffix, metricFile, dataFile, wantMetric, wantData, type,
                                         logPrefix.c_str(), log);
}

int woxVisitor::findExternalFontFileForNOP(woxIni& settings, woxAFPFont* font, const char* name, bool bold, bool italic,
                                           const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                                           std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type) {
    metricFile.clear();
    dataFile.clear();
    if (!font || !wantMetric) return kNotFound;

    const auto finds = [&](const char* candidate, const char* pfbName) {
        const woxLinkedList<char>* suffixes =
            isGeneratedName(orEmpty(candidate)) ? nullptr : styleSuffixes(bold, italic);
        const auto search = [&](const char* base, std::string& metric, std::string& data, bool pfm, bool pfb) {
            return findExternalFontFile(settings.getExtFontDir(), base, suffixes, metric, data, pfm, pfb, type,
                                        font->getCharacterSetName(), &theLog()) == kFound;
        };
        if (!wantData || !pfbName) return search(candidate, metricFile, dataFile, true, wantData);

        std::string same;
        if (search(candidate, metricFile, same, true, false) && search(pfbName, same, dataFile, false, true))
            return true;
        metricFile.clear();
        return false;
    };

    const woxAliasFont* firstAlias = aliases ? aliases->getElementAt(0) : nullptr;
    const char* ownName = isNullOrEmpty(name) ? font->getAfpFontName() : name;
    if (finds(ownName, firstAlias ? firstAlias->getPFBName() : nullptr)) return kFound;
    if (!aliases) return kNotFound;
    for (const woxAliasFont* alias : *aliases) {
        if (finds(alias->getName(), alias->getPFBName())) return kFound;
    }
    return kNotFound;
}
