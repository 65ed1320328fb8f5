#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"

// Which file a code page is loaded from. Installed code page directories rely on the order.

namespace {

constexpr char kAnsi[] = "ANSI";
constexpr char kFallbackFile[] = "382.cp";

/// The files of the encodings of PDF have lower-case names.
std::string lookupName(std::string_view name) {
    constexpr std::string_view kPDFEncodings[] = {
        "winansi", "macroman", "macexpert", "symbol", "zapfdingbats", "pdfstandard", woxCodePage::kNonStandardEncoding};

    const std::string lower = lowerCase(name);
    return std::ranges::count(kPDFEncodings, lower) ? lower : std::string(name);
}

}  // namespace

std::string woxCodePage::cpgidFromName(std::string_view name) {
    constexpr size_t kDigitCount = 4;

    const bool endsInSS = name.size() >= kResNameLength && (name.substr(6, 2) == "SS" || name.substr(6, 2) == "ss");
    // A name of AFP holds no blank but those that pad it, and no point; the names that PDF input gives the code pages
    // of its Type 3 fonts ("T1    5A", "T1  123A", "T11008.A" in a form) hold the font's number, and no id.
    if (name.substr(0, name.find_last_not_of(' ') + 1).find_first_of(" .") != std::string_view::npos) return {};
    const std::string_view digits = name.substr(std::min<size_t>(endsInSS ? 2 : 4, name.size()), kDigitCount);
    return std::string(digits.substr(std::min(digits.find_first_not_of('0'), digits.size())));
}

void woxCodePage::mapCodePage(bool useDefaultEntry, const woxIni& settings) {
    if (!chooseMapFile(useDefaultEntry, settings)) {
        setMapFileName(nullptr);
        setMapFileLocation(woxMapFileLocation::BuiltIn);
    }
    fillCodePageArray(settings);
}

bool woxCodePage::chooseMapFile(bool useDefaultEntry, const woxIni& settings) {
    using enum woxMapFileLocation;
    const std::string name = lookupName(settings_.codePageName.view());
    const char* cpgid = getCPGID();
    const bool hasCPGID = !isNullOrEmpty(cpgid);
    // A code page resource names its own characters: a stand-in file gives only their values, and a character that
    // it cannot give is told where text uses it.
    const bool warn = table_.empty() || !isFound();
    const char* extension = isNonStandardEncoding() ? ".def" : ".cp";
    // The file that was looked for: the one of the id, or else the one of the name.
    const std::string wanted = hasCPGID ? std::string(cpgid) + ".cp" : name + extension;

    if (tryMappingEntry(name.c_str(), false, MappingDef)) return true;

    const woxMapFileLocation cpgidSource = settings_.location == Descriptor ? Descriptor : CPGID;
    if (hasCPGID && tryMapFile(std::string(cpgid) + ".cp", kAnsi, cpgidSource)) return true;

    // A code page found nowhere reads its text through a stand-in, which may tell other characters: the input
    // counts it as a resource found nowhere.
    const auto standIn = [](const std::string& warning) {
        theResources().countMissingResource();
        printUnlessQuiet("%s", warning.c_str());
    };
    if (useDefaultEntry && tryMappingEntry(kDefaultResName, true, MappingDefDefault)) {
        if (hasCPGID && warn) {
            standIn(formatText("Warning! Unable to load codepage %s, using DEFAULT Codepage (%s) of Mappingdef\n",
                               wanted.c_str(), getMapFileName()));
        }
        return true;
    }

    if (!name.empty() && settings_.path && tryMapFile(name + extension, kAnsi, settings_.location)) return true;

    if (tryConfiguredDefault(settings.getDefaultAFPCodePage())) {
        if (warn) {
            standIn(formatText("Warning! Unable to load codepage %s, using DEFAULT Codepage (%s) of INI File\n",
                               wanted.c_str(), getMapFileName()));
        }
        return true;
    }

    if (!tryMapFile(kFallbackFile, kAnsi, Fallback)) return false;
    if (warn)
        standIn(formatText("Warning! Unable to load codepage %s, using default Codepage 382.cp\n", wanted.c_str()));
    return true;
}

bool woxCodePage::tryMapFile(const std::string& fileName, const char* encoding, woxMapFileLocation location) {
    if (hasDirectory(fileName.c_str()) || !woxUtils::isFileExists(fileName.c_str(), getCodePagePath())) return false;
    setMapFileName(fileName.c_str());
    setEncoding(encoding);
    setMapFileLocation(location);
    return true;
}

bool woxCodePage::tryMappingEntry(const char* name, bool withDefault, woxMapFileLocation location) {
    const woxMappingDef& mapping = theMappingDef();
    const FOCA_CODEPAGEMAP* entry = mapping.isOpen() ? mapping.getCodePage(name, withDefault) : nullptr;
    return entry && !entry->cpgid.empty() && tryMapFile(entry->cpgid + ".cp", entry->windowsCodePage.c_str(), location);
}

bool woxCodePage::tryConfiguredDefault(const char* name) {
    const woxMappingDef& mapping = theMappingDef();
    if (!mapping.isOpen() || !name || isDefaultName(name)) return false;

    const FOCA_CODEPAGEMAP* entry = mapping.getCodePage(name, true);
    const std::string cpgid = entry && !entry->cpgid.empty() ? entry->cpgid : cpgidFromName(name);
    return !cpgid.empty() && tryMapFile(cpgid + ".cp", kAnsi, woxMapFileLocation::IniDefault);
}
