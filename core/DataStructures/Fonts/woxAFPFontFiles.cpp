#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

// The font's aliases and its files on disk.

void woxAFPFont::setAliasNamesList(const woxLinkedList<woxAliasFont>* aliases) {
    std::unique_ptr<woxLinkedList<woxAliasFont>> copies;
    if (aliases) {
        for (const woxAliasFont* alias : *aliases) addToOwningList(copies, std::make_unique<woxAliasFont>(*alias));
    }
    aliases_ = std::move(copies);
}

void woxAFPFont::addAliasName(const char* name, const char* pfbName) {
    if (!name) return;
    auto alias = std::make_unique<woxAliasFont>();
    alias->setName(name);
    alias->setPFBName(pfbName);
    addToOwningList(aliases_, std::move(alias));
}

const std::string& woxAFPFont::findExternalProgramFile(woxIni& settings) const {
    const woxLogStream& log = theLog();
    if (externalProgramFile_ && !log.isLevelAll() && !log.wants(LogFlag::Font)) return *externalProgramFile_;
    const woxFontRepresentation* representation = getIPFontRepresentation();
    const tagInputFontAlias* entry =
        theMappingDef().getInputFontAlias(getFamilyName(), true, representation && representation->isFixedPitch());
    std::string metricFile, dataFile;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    findExtFontFile(settings, getFontTypeFaceName(), getFamilyName(), isBold(), isItalic(),
                    entry ? entry->aliases.get() : nullptr, metricFile, dataFile, &type);
    return *(externalProgramFile_ = std::move(dataFile));
}

int woxAFPFont::findExtFontFile(woxIni& settings, const char* typeFaceName, const char* familyName, bool bold,
                                bool italic, const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                                std::string& dataFile, WOX_FONT_TYPE* type) {
    constexpr int kDefaultFontFound = 2;

    if (!typeFaceName || !familyName) return woxUtils::kFontFileNotFound;

    const auto finds = [&](const char* name, bool withStyle, const woxLinkedList<woxAliasFont>* insteadOfName) {
        return woxVisitor::findExternalFontFile(settings, nullptr, name, withStyle && bold, withStyle && italic,
                                                insteadOfName, metricFile, dataFile, true, true, type,
                                                insteadOfName != nullptr) == woxUtils::kFontFileFound;
    };
    // A name that holds a directory or pattern character, as one from an input file may, is not looked up by itself.
    const auto searchable = [](const char* name) {
        return std::string_view(name).find_first_of("/*?[") == std::string_view::npos;
    };
    if (searchable(typeFaceName) && finds(typeFaceName, false, nullptr)) return woxUtils::kFontFileFound;
    if (finds(searchable(familyName) ? familyName : nullptr, true, aliases)) return woxUtils::kFontFileFound;

    const woxMappingDef& mapping = theMappingDef();
    const tagInputFontAlias* fallback = mapping.getInputFontAlias(kDefaultResName, false);
    if (!fallback) return woxUtils::kFontFileNotFound;
    const auto findsDefault = [&](const woxLinkedList<woxAliasFont>* faces) {
        return finds(kDefaultResName, true, faces) || finds(kDefaultResName, false, faces);
    };
    const woxLinkedList<woxAliasFont>* defaults = fallback->aliases.get();
    if (findsDefault(defaults)) return kDefaultFontFound;
    // "DEFAULT=Helvetica" names a font rather than a file, so the faces that stand for Helvetica draw every other
    // font. The outputs search the faces that an AFP font takes from DEFAULT as files only: an AFP font that is not
    // found keeps the standard PDF font it is shown with.
    if (!defaults) return woxUtils::kFontFileNotFound;
    for (const woxAliasFont* face : *defaults) {
        const tagInputFontAlias* line = mapping.getInputFontAlias(face->getName(), false);
        if (line && line != fallback && line->aliases && findsDefault(line->aliases.get())) return kDefaultFontFound;
    }
    return woxUtils::kFontFileNotFound;
}

void woxAFPFont::addOFFilename(const char* paths) {
    if (paths) temporaryFiles_.emplace_back(paths);
}

void woxAFPFont::deleteTempFontFiles() {
    for (const std::string& paths : std::exchange(temporaryFiles_, {})) {
        const size_t bar = paths.find('|');
        if (bar == 0 || bar == paths.npos) {
            woxUtils::deleteFile(paths.c_str());
        } else {
            woxUtils::deleteFile(paths.substr(0, bar).c_str());
            woxUtils::deleteFile(paths.substr(bar + 1).c_str());
        }
    }
}
