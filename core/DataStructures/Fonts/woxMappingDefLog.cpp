#include <cmath>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "deplibs/wox/common/woxText.h"

// The font sections in the log.

namespace {

void logHeader(const char* header, const char* comment) {
    logText(LogFlag::FontMapping, "%s%s", header, comment);
}

const char* fontNameHeader(OutputFormat format) {
    using enum OutputFormat;
    if (hasAny(format, PDF | PDFA | PDFUA | ASCII)) return "\n[PDFFONT]\n";
    if (hasAny(format, TIFF | JPEG | GIF | PNG)) return "\n[UNIXFONT]\n";
    return nullptr;
}

const char* weightSuffix(WOX_FONT_WEIGHT weight) {
    switch (weight) {
    case WOX_FONT_WEIGHT::Light: return "Light";
    case WOX_FONT_WEIGHT::Bold: return "Bold";
    default: return "";
    }
}

}  // namespace

void woxMappingDef::logAndRemoveFOCANode(const woxIni& settings) {
    if (logWants(LogFlag::FontMapping)) logSections(settings);
    codedFonts_.clear();
    characterSets_.clear();
    fontGroups_.clear();
    fontNames_.clear();
    afpFontNames_.clear();
    afpFontAnswers_.clear();
    codePages_.clear();
    focaLogged_ = true;
}

void woxMappingDef::logSections(const woxIni& settings) const {
    if (!codedFonts_.lines.empty()) {
        logHeader("\n[XFONT]\n", ";xfont = characterset, codepage\n");
        for (const FOCA_CODEDFONTMAP& line : codedFonts_.lines) {
            logText(LogFlag::FontMapping, "%s=%s,%s\n", line.name.c_str(), line.characterSetName.c_str(),
                    line.codePageName.c_str());
        }
    }
    if (!characterSets_.lines.empty()) {
        logHeader("\n[CHARSET]\n", ";characterset = fgid, height, width, strikeover, underline\n\n");
        for (const FOCA_CHARACTERSET& line : characterSets_.lines) {
            logText(LogFlag::FontMapping, "%s=%s,%d,%d,%d,%d\n", line.name.c_str(), line.fgid.c_str(), line.height,
                    line.width, line.strikeOver, line.underLine);
        }
    }
    if (!fontGroups_.lines.empty()) {
        logHeader("\n[FGID]\n", ";fgid = logicalname, style, weight, italic\n\n");
        for (const tagFOCA_FONTGROUP& line : fontGroups_.lines) {
            logText(LogFlag::FontMapping, "%s=%s,%s,%s,%d\n", line.fgid.c_str(), line.logicalName.c_str(),
                    upperCase(line.style).c_str(), upperCase(line.weight).c_str(), line.italic);
        }
    }
    const char* header = fontNameHeader(settings.getOutputFormat());
    if (header && !fontNames_.lines.empty()) {
        logHeader(header, ";logicalname = Font, Alias_1, Alias_2,..., Alias_n\n\n");
        for (const tagFOCA_FONTNAME& line : fontNames_.lines) {
            logText(LogFlag::FontMapping, "%s=%s\n", line.logicalName.c_str(), line.fontName.c_str());
        }
    }
    if (settings.getOutputFormat() == OutputFormat::AFP && !afpFontNames_.empty()) logAFPFontNames();
    if (!codePages_.lines.empty()) {
        logHeader("\n[CODEPAGE]\n", ";codepage = cpgid, wincp\n\n");
        for (const FOCA_CODEPAGEMAP& line : codePages_.lines) {
            logText(LogFlag::FontMapping, "%s=%s,%s\n", line.name.c_str(), line.cpgid.c_str(),
                    line.windowsCodePage.c_str());
        }
    }
}

void woxMappingDef::logAFPFontNames() const {
    logHeader("\n[AFPFONT]\n",
              ";<Typeface name>[-<Weight>][<Italic>]=<AFP outline coded font name>|<AFP outline character set "
              "name>,<AFP code page name>\n\n");
    for (const tagAFP_FONTNAME& line : afpFontNames_) {
        const bool styled = line.weight != WOX_FONT_WEIGHT::Regular || line.italic;
        logText(LogFlag::FontMapping, "%s%s%s%s=", line.typeface.c_str(), styled ? "-" : "", weightSuffix(line.weight),
                line.italic ? "Italic" : "");
        if (!line.codedFontName.empty()) {
            logText(LogFlag::FontMapping, "%s\n", line.codedFontName.c_str());
        } else {
            logText(LogFlag::FontMapping, "%s,%s\n", line.characterSetName.c_str(), line.codePageName.c_str());
        }
    }
}

void woxMappingDef::printAFPFontSection() const {
    for (const tagAFP_FONTNAME& line : afpFontNames_) {
        const std::string size = line.pointSize > 0 ? formatText("#%d", static_cast<int>(line.pointSize)) : "";
        logLine(LogFlag::General, "%s%s%s%s=%s,%s%s", line.typeface.c_str(), size.c_str(),
                line.weight == WOX_FONT_WEIGHT::Bold ? "#Bold" : "", line.italic ? "#Italic" : "",
                line.characterSetName.c_str(), line.codePageName.c_str(), line.outline ? "-OF" : "");
    }
}
