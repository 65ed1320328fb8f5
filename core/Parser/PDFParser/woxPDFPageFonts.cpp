// The binding of a PDF page's model fonts to their coded fonts, character sets and code pages.

#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

using ResType = woxRes::ResType;

std::string textOf(const char* text) {
    return text ? text : "";
}

const char* orNull(const char* text) {
    return text ? text : "null";
}

bool isType3(const woxFontRepresentation* representation) {
    return representation && representation->getType() == WOX_RT_TYPE3;
}

/// A character set name such as "C0H40000" tells the style in its fourth character and an outline font by a 'Z' in
/// its second. Longer names follow no such scheme.
void takeStyleFromCharSetName(woxAFPFont& font, const std::string& name) {
    if (name.empty() || name.size() > 8) return;
    if (name.size() >= 4) {
        switch (name[3]) {
        case '3': font.setItalic(true); break;
        case '4': font.setBold(true); break;
        case '5':
            font.setBold(true);
            font.setItalic(true);
            break;
        default: break;
        }
    }
    if (name.size() >= 2 && (name[1] == 'Z' || name[1] == 'z')) font.setOutlineFont(true);
}

/// The registered code page, else the one its file gives, else a placeholder.
woxCodePage* codePageNamed(const woxIni& settings, const std::string& name, const std::string& file) {
    woxGlobalRes& resources = theResources();
    woxRes* codePage = resources.getResource(name.c_str(), ResType::CodePage);
    if (!codePage && !file.empty()) {
        codePage = resources.add(resources.parseExternalResource(name.c_str(), ResType::CodePage));
        if (codePage) {
            auto* parsed = static_cast<woxCodePage*>(codePage);
            parsed->mapCodePage(true, settings);
            parsed->setMappingDefFilled(true);
        }
    }
    if (!codePage) codePage = resources.add(resources.createResource(name.c_str(), ResType::CodePage, nullptr));
    return static_cast<woxCodePage*>(codePage);
}

/// The registered character set, else the one its file gives, completed from the mapping definition, else a
/// placeholder.
woxAFPFont* characterSetNamed(const std::string& name, const std::string& file) {
    woxGlobalRes& resources = theResources();
    woxRes* charSet = resources.getResource(name.c_str(), ResType::Font);
    if (!charSet && !file.empty()) {
        charSet = resources.add(resources.parseExternalResource(name.c_str(), ResType::Font));
        woxFileFontMapper* mapper = woxGlobalDSPool::getSingleton()->getFileFontMapper();
        if (charSet && mapper && mapper->isOpen()) {
            auto* parsed = static_cast<woxAFPFont*>(charSet);
            mapper->fillFromMappingDef(parsed, woxMappingSections::Font);
            parsed->setMappingDefFilled(true);
        }
    }
    if (!charSet) charSet = resources.add(resources.createResource(name.c_str(), ResType::Font, nullptr));
    return static_cast<woxAFPFont*>(charSet);
}

void bindPhysicalFile(const woxIni& settings, woxAFPFont& font, woxAFPFont::PhysicalFile& entry) {
    const std::string codedFont = textOf(entry.codedFontName.get());
    std::string charSet;
    std::string codePage;
    std::string codedFontFile;
    if (!codedFont.empty()) {
        if (auto* coded = static_cast<woxAFPFont*>(theResources().get(codedFont.c_str(), ResType::Font))) {
            codedFontFile = textOf(coded->getFileName());
            charSet = textOf(coded->getCharacterSetName());
            codePage = textOf(coded->getCodePageName());
        }
    } else {
        charSet = textOf(entry.characterSetName.get());
        codePage = textOf(entry.codePageName.get());
    }

    std::string codePageFile;
    woxCodePage* codePageObject = nullptr;
    if (!codePage.empty()) {
        codePageFile = woxPDFPage::getPhysicalName(codePage.c_str(), ResType::CodePage);
        codePageObject = codePageNamed(settings, codePage, codePageFile);
    }

    takeStyleFromCharSetName(font, charSet);

    std::string charSetFile;
    woxAFPFont* charSetFont = nullptr;
    if (!charSet.empty()) {
        charSetFile = woxPDFPage::getPhysicalName(charSet.c_str(), ResType::Font);
        charSetFont = characterSetNamed(charSet, charSetFile);
    }

    const float size = entry.size;
    font.setPhysicalFileName(size, codedFont.c_str(), charSet.c_str(), codePage.c_str(), codedFontFile.c_str(),
                             charSetFile.c_str(), codePageFile.c_str(), codePageObject, charSetFont, entry.origin,
                             false);
    // The font files the entry by its size, without the fraction, so the entry it filled may be another of that size.
    if (woxAFPFont::PhysicalFile* stored = font.getPhysicalFileName(size)) stored->flag = true;
    entry.flag = true;
}

}  // namespace

void woxPDFPage::bindFontRes() {
    if (pdfFonts_.empty()) return;
    const woxIni& ini = settings_;
    for (const auto& record : pdfFonts_) {
        woxAFPFont* font = record->afpFont;
        if (!font) continue;
        woxFontRepresentation* representation = font->getIPFontRepresentation();
        if (!isType3(representation) || representation->hasGlyphStrip()) {
            bindFont(font);
        } else if (ini.isCodedOutput() && isRasterOutput(ini.getOutputFormat())) {
            representation->createBMP(woxFontDumps::of(ini));
        }
    }
    if (ini.isDevTest()) printFontPhysicalNames();
    setBind(BindStep::FontRes);
}

void woxPDFPage::bindFont(woxAFPFont* font) {
    if (!font) return;
    // Binding may add an entry; those that were there when it began are the ones to bind.
    const auto& entries = font->getPhysicalFileNameList();
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i]->flag) bindPhysicalFile(settings_, *font, *entries[i]);
    }
}

std::string woxPDFPage::getPhysicalName(const char* name, woxRes::ResType type) {
    if (!name || !*name) return {};
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    woxResParser* parser = nullptr;
    if (type == ResType::Font) {
        if (name[0] == 'X' || name[0] == 'x') parser = pool->getCodedFontParser();
        if (name[0] == 'C' || name[0] == 'c') parser = pool->getCharSetParser();
    } else if (type == ResType::CodePage) {
        parser = pool->getCodePageParser();
    }
    if (!parser) return {};

    parser->setResLocation(woxResLocation::External);
    parser->initialize();
    parser->setResName(name);
    parser->setResPhysicalName(name);
    const woxNullableText file = parser->getResFile();
    parser->revertToPrevFile();
    return textOf(file.get());
}

void woxPDFPage::printFontPhysicalNames() const {
    if (!logStream_) return;
    for (const auto& record : pdfFonts_) {
        const woxAFPFont* font = record->afpFont;
        if (!font || isType3(font->getIPFontRepresentation())) continue;
        logStream_->log("PDFFont=> %s, id=%s, HT=%d\n", orNull(font->getName()), orNull(font->getAfpFontName()),
                        static_cast<int>(record->height));
        for (const auto& entry : font->getPhysicalFileNameList()) {
            logStream_->log("\t\tTF=%s, Ht=%d CF=%s(%s) CS=%s(%s) CP=%s(%s)\n", orNull(font->getAfpFontName()),
                            static_cast<int>(entry->size), orNull(entry->codedFontName.get()),
                            orNull(entry->codedFontPhysicalName.get()), orNull(entry->characterSetName.get()),
                            orNull(entry->characterSetPhysicalName.get()), orNull(entry->codePageName.get()),
                            orNull(entry->codePagePhysicalName.get()));
        }
    }
}
