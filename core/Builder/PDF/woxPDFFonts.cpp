#include "core/Builder/PDF/woxPDFFonts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/PDF/woxPDFCFFProgram.h"
#include "core/Builder/PDF/woxPDFCIDComponentFont.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/PDF/woxPDFEmbeddedFont.h"
#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFInputFontMetrics.h"
#include "core/Builder/PDF/woxPDFInvisibleFont.h"
#include "core/Builder/PDF/woxPDFNamedCIDFont.h"
#include "core/Builder/PDF/woxPDFStandardOutputFont.h"
#include "core/Builder/PDF/woxPDFTrueTypeFont.h"
#include "core/Builder/PDF/woxPDFTrueTypeProgram.h"
#include "core/Builder/PDF/woxPDFType1FileFont.h"
#include "core/Builder/PDF/woxPDFType1Font.h"
#include "core/Builder/PDF/woxPDFType3Font.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"
#include "deplibs/wox/libfont/Parser/woxTTFParser.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"
#include "deplibs/wox/libpdf/Error.h"

namespace {

using ProgramKind = woxPDFFontProgram::Kind;

/// The text in lower case, so that a search for a lower-case part ignores case.
std::string lowered(const char* text) {
    return lowerCase(orEmpty(text));
}

[[noreturn]] void failFont(const char* font, const std::string& reason) {
    throwMessage(ErrorId::SetCharsetFontFailed, orEmpty(font), reason);
}

// ---- Finding what a text's font stands for

woxAFPFont* fontOf(const woxTextObject& text) {
    if (text.getAfpFont()) return text.getAfpFont();
    woxRes* mapped = text.getMappedFont() ? text.getMappedFont()->getMappedRes() : nullptr;
    return mapped && mapped->getType() == woxRes::ResType::Font ? static_cast<woxAFPFont*>(mapped) : nullptr;
}

const woxCodePage* codePageOf(const woxTextObject& text, woxAFPFont& font) {
    if (const woxMappedRes* mapped = text.getMappedFont(); mapped && mapped->getMappedCodePage()) {
        return mapped->getMappedCodePage();
    }
    return font.getMappedCodePage();
}

bool isStandardFontName(const std::string& name) {
    static const char* const kNames[] = {"Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                         "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                                         "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                                         "Symbol",      "ZapfDingbats"};
    return std::ranges::any_of(kNames, [&](const char* known) { return name == known; });
}

std::optional<woxBytes> containerData(woxAFPFont& font) {
    auto* resource = dynamic_cast<woxResObjectContainer*>(font.getFontData());
    auto* container = resource ? dynamic_cast<woxContainerObject*>(resource->getFirstObject()) : nullptr;
    if (!container) return std::nullopt;
    if (!container->getData().empty()) return woxBytes(container->getData().begin(), container->getData().end());
    const char* path = container->getFileName();
    return path ? woxUtils::readFile(path) : std::nullopt;
}

/// The names and tables of a TrueType or OpenType program that a PDF embedded.
std::unique_ptr<woxTTFRepresentation> embeddedProgram(woxByteSpan data, const char* path, bool quiet) {
    woxTTFParser parser;
    parser.setName(path);
    parser.setLogStream(&theLog());
    parser.setQuietMode(quiet);
    parser.setParseWidth(false);
    parser.setEmbeddedInPDF(true);
    return parser.parseFont(data);
}

/// The glyph of each character id that PDF input found for a font embedded in it; empty when it found none.
std::vector<uint16_t> glyphIdsOf(woxAFPFont& font) {
    de::tarn::ips::FontResource* resource = font.getFontResource();
    const de::tarn::ips::EncodingTableResource* table = resource ? resource->getFirstEncodingTableResource() : nullptr;
    if (!table) return {};
    std::vector<uint16_t> ids;
    ids.reserve(table->getEncondingTable().size());
    for (const auto& entry : table->getEncondingTable()) ids.push_back(entry ? entry->glyphIndex : 0);
    return ids;
}

/// Why the program that a PDF embedded for a font cannot be used.
struct UnusableProgram {
    std::string reason;
};

/// Makes a font under an object of the file reserved for it. The file is refused when a reserved object was never
/// written, so a font that cannot be made, and for which a standard font then stands in, leaves its object null.
template <typename Make>
std::unique_ptr<woxPDFOutputFont> madeUnderReservedObject(zpdf::File& file, Make make) {
    const zpdf::Ref object = file.reserve();
    try {
        return make(object);
    } catch (...) {
        file.write(object, zpdf::Value::null());
        throw;
    }
}

/// A TrueType or OpenType program that a PDF embedded. PDF input knows which glyph of it each code or character id
/// stands for, where the font's cmap may say otherwise; without its map of a font of one byte per code, the cmap
/// must do.
std::unique_ptr<woxPDFOutputFont> trueTypeProgramFont(zpdf::File& file, const woxTextObject& text, woxAFPFont& font,
                                                      woxBytes program, woxByteSpan flate, bool quiet, bool pdfa) {
    const char* path = font.getFontProgramFile();
    std::vector<uint16_t> glyphIds = glyphIdsOf(font);
    std::optional<woxPDFInputFontMetrics> input;
    if (de::tarn::ips::isCIDKeyed(font.getFontType()) || !glyphIds.empty()) input.emplace(font, text);
    // Readers that follow the format refuse glyph locations that FreeType reads past; each glyph is put where they
    // find it.
    if (std::optional<woxBytes> repaired = woxPDFTrueTypeProgram::withReadableLocations(program)) {
        program = std::move(*repaired);
        flate = {};
    }
    // PDF/A asks for the widths that the program gives.
    if (pdfa && woxPDFTrueTypeProgram::countsNoAdvances(program)) throw UnusableProgram{"its glyphs have no widths"};
    try {
        const std::unique_ptr<woxTTFRepresentation> names = embeddedProgram(program, path, quiet);
        if (!names) throw UnusableProgram{"its tables cannot be read"};
        return madeUnderReservedObject(file, [&](zpdf::Ref object) {
            return std::make_unique<woxPDFTrueTypeFont>(file, object, std::move(program), *names, std::move(glyphIds),
                                                        orEmpty(font.getFontTypeFaceName()), std::move(input), flate);
        });
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> error(caught);
        throw UnusableProgram{orEmpty(error->getExcMsg())};
    } catch (const zpdf::Error& error) {
        throw UnusableProgram{error.what()};
    }
}

/// A Type 1 or CFF program that a PDF embedded, bare or in an OpenType file: its glyphs are named by the codes'
/// glyph names, or by character ids. PDF/A takes only a program that strict readers read too.
std::unique_ptr<woxPDFOutputFont> outlineProgramFont(zpdf::File& file, const woxTextObject& text, woxAFPFont& font,
                                                     woxByteSpan program, woxByteSpan flate, ProgramKind programKind,
                                                     bool pdfa) {
    const bool cidKeyed = de::tarn::ips::isCIDKeyed(font.getFontType());
    if (cidKeyed && programKind == ProgramKind::Type1) throw UnusableProgram{"a CID-keyed Type 1 program"};
    if (pdfa && (programKind == ProgramKind::CFF || programKind == ProgramKind::Type1)) {
        const std::optional<std::string> refused = programKind == ProgramKind::CFF
                                                       ? woxPDFCFFProgram::whatStrictReadersRefuse(program)
                                                       : woxType1PFBParser::whatStrictReadersRefuse(program);
        if (refused) throw UnusableProgram{*refused + ", which strict readers refuse"};
    }
    std::string ownName = programKind == ProgramKind::Type1 ? woxPDFFontProgram::nameOf(program) : std::string();
    if (ownName.empty()) ownName = orEmpty(font.getFontTypeFaceName());
    try {
        woxPDFInputFontMetrics metrics(font, text);
        return madeUnderReservedObject(file, [&](zpdf::Ref object) -> std::unique_ptr<woxPDFOutputFont> {
            if (cidKeyed) {
                return std::make_unique<woxPDFEmbeddedCIDFont>(file, object, ownName, program, std::move(metrics), font,
                                                               pdfa, flate);
            }
            return std::make_unique<woxPDFEmbeddedSimpleFont>(file, object, ownName, program, programKind,
                                                              std::move(metrics), font, flate);
        });
    } catch (const zpdf::Error& error) {
        throw UnusableProgram{error.what()};
    }
}

/// What the record says stands for a font whose program the PDF embedded.
WOX_OP_FONT_TYPE outputTypeOf(ProgramKind programKind, bool cidKeyed) {
    if (programKind == ProgramKind::TrueType) return WOX_OP_FONT_TYPE::TrueType;
    if (cidKeyed) return WOX_OP_FONT_TYPE::CIDOutline;
    return programKind == ProgramKind::OpenType ? WOX_OP_FONT_TYPE::OpenType : WOX_OP_FONT_TYPE::Type1;
}

}  // namespace

woxPDFFonts::woxPDFFonts(woxVisitor& visitor, woxPDFCanvas& canvas, woxIni& settings)
    : visitor_(visitor), canvas_(canvas), settings_(settings), standardFaces_(orEmpty(settings.getExtFontDir())) {}

woxPDFFonts::~woxPDFFonts() = default;

std::string woxPDFFonts::standardFontFor(const woxAFPFont* font) {
    const std::string face = lowered(font ? font->getFontTypeFaceName() : nullptr);
    const std::string name = lowered(font ? font->getName() : nullptr);
    const auto faceHas = [&face](std::string_view part) { return face.find(part) != std::string::npos; };
    // Their characters are no letters that another face could show.
    if (face.starts_with("symbol")) return "Symbol";
    if (face.starts_with("zapfdingbats") || face.starts_with("dingbats")) return "ZapfDingbats";
    const bool bold = font && font->isBold();
    const bool italic = font && font->isItalic();
    const bool fixed =
        faceHas("courier") || faceHas("gothic") || faceHas("prestige") || faceHas("ocr") || faceHas("proprinter");
    const bool serif = !fixed && (faceHas("times") || faceHas("roman") || faceHas("serif") || faceHas("garamond") ||
                                  faceHas("century") || name.find("times") != std::string::npos);
    if (fixed)
        return bold && italic ? "Courier-BoldOblique" : bold ? "Courier-Bold" : italic ? "Courier-Oblique" : "Courier";
    if (serif && !faceHas("sans")) {
        return bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
    }
    return bold && italic ? "Helvetica-BoldOblique"
           : bold         ? "Helvetica-Bold"
           : italic       ? "Helvetica-Oblique"
                          : "Helvetica";
}

const std::string& woxPDFFonts::standardNameFor(const woxAFPFont& font) {
    const std::string_view face = orEmpty(font.getFontTypeFaceName());
    const std::string_view name = orEmpty(font.getName());
    LastStandard& last = lastStandard_;
    if (!last.known || last.face != face || last.name != name || last.bold != font.isBold() ||
        last.italic != font.isItalic()) {
        last = {std::string(face), std::string(name), font.isBold(), font.isItalic(), standardFontFor(&font), true};
    }
    return last.standard;
}

woxPDFOutputFont* woxPDFFonts::find(const std::string& key) const {
    const auto found = current_.find(key);
    return found == current_.end() ? nullptr : found->second;
}

woxPDFOutputFont& woxPDFFonts::keep(const std::string& key, std::unique_ptr<woxPDFOutputFont> font, bool fromInput) {
    woxPDFOutputFont& kept = *fonts_.emplace_back(std::move(font));
    current_[key] = &kept;
    if (fromInput) inputKeys_.push_back(key);
    return kept;
}

woxPDFOutputFont& woxPDFFonts::fontFor(woxTextObject& text) {
    woxAFPFont* font = fontOf(text);
    if (!font) return standardFont(standardFontFor(nullptr));
    if (woxPDFOutputFont* drawn = characterSetFont(text, *font)) return *drawn;
    // Texts come in long runs of a few fonts, whose record and program were found for the first text.
    const FontChoice choice{text.getMappedFont(), text.getFontSubsetId()};
    if (const auto known = choices_.find(font); known != choices_.end() && known->second == choice) {
        return *known->second.chosen;
    }

    using enum WOX_OP_FONT_TYPE;
    woxAFPFont* characterSet = font->getCharacterSetFont() ? font->getCharacterSetFont() : font;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, characterSet, false);
    // The record says what stands for the character set, for the log and for the texts that follow.
    const auto note = [&](woxPDFOutputFont& chosen, WOX_OP_FONT_TYPE kind, bool embedded,
                          std::string_view file = {}) -> woxPDFOutputFont& {
        if (!record) return chosen;
        record->outputFontType = kind;
        record->renderingFlag = embedded ? WOX_MD_CSR_FLAG::Embed : WOX_MD_CSR_FLAG::Reference;
        record->outputFontName = chosen.name();
        record->outputFontFileName = file;
        return chosen;
    };
    if (woxPDFOutputFont* contained = font->isDataObject() ? containerFont(*font) : nullptr) {
        return note(*contained, TrueType, true);
    }
    // The program that the input embedded shows its glyphs best; one that cannot be used is replaced as a font
    // that the input only names would be.
    if (font->isPDFFont() && font->isFontEmbeded()) {
        WOX_OP_FONT_TYPE kind = NotSet;
        if (woxPDFOutputFont* embedded = embeddedFont(text, *font, kind)) {
            if (record) choices_[font] = {choice.mapped, choice.subsetId, embedded};
            return note(*embedded, kind, true, orEmpty(font->getFontProgramFile()));
        }
        return note(standardFont(standardNameFor(*font)), DefaultTypeface, canvas_.embedsAllFonts());
    }
    const std::string& standard = standardNameFor(*font);
    // A reader draws the characters of such a collection with a face of its own; no file of the font folder, which
    // holds the faces of Latin letters, has their glyphs. Where every font must be embedded, the mapping must do.
    if (woxPDFOutputFont* named = canvas_.embedsAllFonts() ? nullptr : namedCIDFont(text, *font)) {
        return note(*named, CIDOutline, false);
    }
    const bool named = isStandardFontName(orEmpty(font->getFontTypeFaceName()));
    // The faces of Symbol and ZapfDingbats map their own codes, not the characters, so their programs serve best
    // with those codes: as the standard font, whatever name the input gives it ("SymbolMT").
    const bool symbolic = woxPDFStandardFonts::isSymbolic(standard);
    if (!symbolic && (!named || canvas_.embedsAllFonts())) {
        std::string file;
        WOX_OP_FONT_TYPE kind = NotSet;
        if (woxPDFOutputFont* mapped = mappedFileFont(*font, file, kind)) return note(*mapped, kind, true, file);
    }
    woxPDFOutputFont& chosen =
        note(standardFont(standard), named || symbolic ? Standard : DefaultTypeface, canvas_.embedsAllFonts());
    // A font of PDF input lasts as long as the input. Only a font with a collection that a reader draws shows some
    // texts as named by their character ids, by the text.
    if (record && font->isPDFFont() && (canvas_.embedsAllFonts() || !woxPDFNamedCIDFont::drawableCollectionOf(*font))) {
        choices_[font] = {choice.mapped, choice.subsetId, &chosen};
    }
    return chosen;
}

woxPDFOutputFont& woxPDFFonts::invisibleFont(std::span<const woxPDFGlyph> glyphs, double size) {
    if (!invisible_ || !invisible_->hasRoomFor(glyphs, size)) {
        const std::string name = formatText("Invisible%d", ++invisibleCount_);
        invisible_ = static_cast<woxPDFInvisibleFont*>(
            &keep("invisible|" + name, std::make_unique<woxPDFInvisibleFont>(canvas_.file().reserve(), name), false));
    }
    return *invisible_;
}

bool woxPDFFonts::hasNoOutputGlyphs(const woxTextObject& text) {
    const woxAFPFont* font = fontOf(text);
    const woxFontRepresentation* representation = font ? font->getIPFontRepresentation() : nullptr;
    return representation && representation->getType() == WOX_RT_TYPE3;
}

std::optional<double> woxPDFFonts::type3AdvanceOf(const woxTextObject& text, int code) {
    if (!hasNoOutputGlyphs(text)) return std::nullopt;
    const woxFontRepresentation& representation = *fontOf(text)->getIPFontRepresentation();
    const woxFontMetrics* metrics = representation.getFontMetrics();
    const int slot = code - representation.getFirstUsedChar();
    if (!metrics || code < 0 || slot < 0 || static_cast<size_t>(slot) >= metrics->getCharMetricsArr().size()) {
        return std::nullopt;
    }
    const auto* character = dynamic_cast<const woxType3CharMetrics*>(metrics->getCharMetricsArr()[slot].get());
    if (!character) return std::nullopt;
    return character->getCharmetrics()[0] * std::fabs(text.getFontMatrix()[0]);
}

woxPDFOutputFont& woxPDFFonts::namedFont(const char* name) {
    return standardFont(isStandardFontName(name) ? name : standardFontFor(nullptr));
}

woxPDFOutputFont* woxPDFFonts::characterSetFont(woxTextObject& text, woxAFPFont& font) {
    // A rule of the mapping definition may ask for a mapped font in the place of the character set's own glyphs.
    if (!font.isType3() && font.getRenderingFlag() != WOX_MD_CSR_FLAG::AFPFont) return nullptr;
    // Without a record of its characters the font cannot show its own glyphs, and another stands in.
    woxAFPFont* glyphSource = font.getCharacterSetFont();
    if (!glyphSource || !woxVisitor::getCodePageUsedCharObj(&text, glyphSource, false)) return nullptr;
    if (visitor_.checkAFPResources(&text, &font) != 1) return nullptr;
    woxAFPFont& characterSet = *font.getCharacterSetFont();
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, &characterSet, true);
    const woxAFPFontRepresentation* glyphs = characterSet.getAFPRepresentation();
    const woxCodePage* codePage = codePageOf(text, font);
    const std::string key = formatText("afp|%s|%s|%d", orEmpty(characterSet.getCharacterSetName()),
                                       record->codePageName.c_str(), record->fontSubsetId);

    switch (glyphs->getPatTechId()) {
    case woxPatternTechnology::Raster: {
        auto* type3 = static_cast<woxPDFType3Font*>(find(key));
        if (!type3) {
            // The procedures are drawn in thousandths of the character set's own size.
            const std::string name = orEmpty(characterSet.getCharacterSetName());
            const double pointSize = glyphs->getHeight() / 10.0;
            type3 = static_cast<woxPDFType3Font*>(&keep(
                key, std::make_unique<woxPDFType3Font>(canvas_.file().reserve(), name, pointSize, settings_.isQuiet()),
                true));
        }
        type3->update(characterSet, codePage, *record);
        record->outputFontType = WOX_OP_FONT_TYPE::Type3;
        record->outputFontName = type3->name();
        return type3;
    }
    case woxPatternTechnology::Type1: {
        auto* type1 = static_cast<woxPDFType1Font*>(find(key));
        if (!type1) {
            type1 = static_cast<woxPDFType1Font*>(&keep(
                key, std::make_unique<woxPDFType1Font>(canvas_.file(), canvas_.file().reserve(), characterSet), true));
        }
        type1->update(*record);
        record->outputFontType = WOX_OP_FONT_TYPE::Type1;
        record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
        record->outputFontName = type1->name();
        return type1;
    }
    default: return nullptr;
    }
}

std::vector<woxPDFOutputFont*> woxPDFFonts::chunkFonts(woxTextObject& text) {
    woxAFPFont* font = fontOf(text);
    woxAFPFont* characterSet = font ? font->getCharacterSetFont() : nullptr;
    const woxAFPFontRepresentation* glyphs = characterSet ? characterSet->getAFPRepresentation() : nullptr;
    if (!glyphs || glyphs->getPatTechId() != woxPatternTechnology::CIDKeyed || !glyphs->isValidCIDFontData()) return {};

    const woxCodePage* codePage = codePageOf(text, *font);
    const int wholeText = text.getFontSubsetId();
    std::vector<woxPDFOutputFont*> fonts;
    for (const _zul_text_chunk& chunk : text.getTextChunks()) {
        text.setFontSubsetId(chunk.fontSubsetId);
        woxPDFOutputFont* component = componentFont(text, *font, *characterSet, codePage, chunk);
        text.setFontSubsetId(wholeText);
        if (!component) {
            logText(LogFlag::Font, "\n==>CS=%s Warning! The font of subset %d is missing; the text is substituted",
                    orEmpty(characterSet->getCharacterSetName()), chunk.fontSubsetId);
            return {};
        }
        fonts.push_back(component);
    }
    return fonts;
}

woxPDFOutputFont* woxPDFFonts::componentFont(woxTextObject& text, woxAFPFont& font, woxAFPFont& characterSet,
                                             const woxCodePage* codePage, const _zul_text_chunk& chunk) {
    const _cid_raf_bfrange* range =
        characterSet.getAFPRepresentation()->getCIDFontData()->getFontRangeCollection(chunk.fontSubsetId);
    const _cid_font_entity* program = chunk.entity ? chunk.entity : range ? range->getEntity() : nullptr;
    if (!range || !program || program->data.empty()) return nullptr;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(&text, &characterSet, false);
    if (!record || visitor_.checkAFPResources(&text, &font) != 1) return nullptr;

    const std::string key = formatText("cid|%s|%s|%d", orEmpty(characterSet.getCharacterSetName()),
                                       record->codePageName.c_str(), record->fontSubsetId);
    auto* component = static_cast<woxPDFCIDComponentFont*>(find(key));
    if (!component) {
        component = static_cast<woxPDFCIDComponentFont*>(&keep(
            key, std::make_unique<woxPDFCIDComponentFont>(canvas_.file(), canvas_.file().reserve(), *program), true));
    }
    component->update(characterSet, codePage, *range, *record);
    record->outputFontType = WOX_OP_FONT_TYPE::CIDOutline;
    record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    record->outputFontName = component->name();
    return component;
}

woxPDFOutputFont* woxPDFFonts::containerFont(woxAFPFont& font) {
    const std::string key = formatText("container|%s", orEmpty(font.getFontTypeFaceName()));
    if (woxPDFOutputFont* known = find(key)) return known;
    if (unusable_.contains(key)) return nullptr;
    std::optional<woxBytes> data = containerData(font);
    if (!data || data->empty()) return nullptr;

    woxTTFParser parser;
    parser.setName(font.getFontTypeFaceName());
    parser.setLogStream(&theLog());
    parser.setQuietMode(settings_.isQuiet());
    std::unique_ptr<woxTTFRepresentation> names;
    std::string reason = "its tables cannot be read";
    try {
        names = parser.parseFont(*data);
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> error(caught);
        reason = orEmpty(error->getExcMsg());
    }
    if (!names) {
        // A standard font stands in, as for a container without data.
        unusable_.insert(key);
        warnLineAndLog(LogFlag::Font,
                       "Warning! The font program of %s cannot be read (%s); a standard font stands in for it",
                       orEmpty(font.getFontTypeFaceName()), reason.c_str());
        theResources().countUndrawnObject();
        return nullptr;
    }
    return &keep(
        key, std::make_unique<woxPDFTrueTypeFont>(canvas_.file(), canvas_.file().reserve(), std::move(*data), *names),
        true);
}

woxPDFOutputFont* woxPDFFonts::namedCIDFont(const woxTextObject& text, woxAFPFont& font) {
    std::optional<zpdf::CharacterCollection> collection = woxPDFNamedCIDFont::drawableCollectionOf(font);
    if (!collection || text.getCIDs().empty()) return nullptr;
    std::string name = orEmpty(font.getFontTypeFaceName());
    // The composite font's name ends in that of the input's encoding, which the output replaces.
    if (const std::string encoding = "-" + std::string(orEmpty(font.getEncoding())); name.ends_with(encoding)) {
        name.resize(name.size() - encoding.size());
    }
    const std::string key = "named|" + name + "|" + orEmpty(font.getName());
    if (woxPDFOutputFont* known = find(key)) return known;
    return &keep(key,
                 std::make_unique<woxPDFNamedCIDFont>(canvas_.file().reserve(), name, std::move(*collection),
                                                      woxPDFInputFontMetrics(font, text), font),
                 true);
}

woxPDFOutputFont* woxPDFFonts::mappedFileFont(woxAFPFont& font, std::string& file, WOX_OP_FONT_TYPE& kind) {
    std::string metricFile, dataFile;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    const int found =
        woxVisitor::findExternalFontFile(settings_, &font, nullptr, font.isBold(), font.isItalic(),
                                         font.getAliasNamesList(), metricFile, dataFile, true, true, &type, false);
    if (found != woxUtils::kFontFileFound) return nullptr;
    file = dataFile;
    kind = type == WOX_FT_TRUETYPE   ? WOX_OP_FONT_TYPE::TrueType
           : type == WOX_FT_OPENTYPE ? WOX_OP_FONT_TYPE::OpenType
                                     : WOX_OP_FONT_TYPE::Type1;
    return fileFont(dataFile, metricFile, type, glyphIdsOf(font),
                    font.isPDFFont() ? orEmpty(font.getFontTypeFaceName()) : nullptr);
}

woxPDFOutputFont* woxPDFFonts::embeddedFont(const woxTextObject& text, woxAFPFont& font, WOX_OP_FONT_TYPE& kind) {
    const char* path = font.getFontProgramFile();
    // The file is the input's, which a later input may use again for another font. Fonts of one program may each
    // code its glyphs apart, with widths of their own, as a producer that adds a font for the characters that the
    // first one's encoding left out does: each font object of the input, which the font's name ends in after the
    // number of the form that uses it, is a font of its own.
    const std::string_view name = orEmpty(font.getName());
    const std::string_view object = name.substr(name.find_last_of('.') + 1);
    // Texts come in long runs of one font: the last one found answers them without a key.
    if (lastEmbedded_.font && lastEmbedded_.path == orEmpty(path) && lastEmbedded_.object == object) {
        kind = lastEmbedded_.kind;
        return lastEmbedded_.font;
    }
    std::string key;
    key.reserve(std::char_traits<char>::length("embedded||") + std::strlen(orEmpty(path)) + object.size());
    key.append("embedded|").append(orEmpty(path)).append("|").append(object);
    const auto remembered = [&](woxPDFOutputFont* found) {
        lastEmbedded_ = {orEmpty(path), std::string(object), found, kind};
        return found;
    };
    if (woxPDFOutputFont* known = find(key)) {
        kind = embeddedTypes_.at(key);
        return remembered(known);
    }
    if (unusable_.contains(key)) return nullptr;

    try {
        errno = 0;
        std::optional<woxBytes> program = path ? woxUtils::readFile(path) : std::nullopt;
        if (!program) throw UnusableProgram{formatText("%s: %s", orEmpty(path), std::strerror(errno))};
        // The input's own compressed data of the program can be copied where the output embeds it unchanged.
        const char* flatePath = font.getFontProgramFlateFile();
        std::optional<woxBytes> flate = flatePath ? woxUtils::readFile(flatePath) : std::nullopt;
        // Readers draw the first face of a collection, which a PDF may embed whole.
        if (std::optional<woxBytes> face = woxPDFFontProgram::firstFaceOf(*program)) {
            program = std::move(face);
            flate.reset();
        }
        const woxByteSpan stored = flate ? woxByteSpan(*flate) : woxByteSpan();
        const ProgramKind programKind = woxPDFFontProgram::kindOf(*program);
        if (programKind == ProgramKind::Unknown) {
            throw UnusableProgram{"it is no Type 1, CFF, TrueType or OpenType program"};
        }
        std::unique_ptr<woxPDFOutputFont> made =
            programKind == ProgramKind::TrueType
                ? trueTypeProgramFont(canvas_.file(), text, font, std::move(*program), stored, settings_.isQuiet(),
                                      canvas_.isPDFA())
                : outlineProgramFont(canvas_.file(), text, font, *program, stored, programKind, canvas_.isPDFA());
        kind = embeddedTypes_[key] = outputTypeOf(programKind, de::tarn::ips::isCIDKeyed(font.getFontType()));
        return remembered(&keep(key, std::move(made), true));
    } catch (const UnusableProgram& unusable) {
        unusable_.insert(key);
        warnLineAndLog(LogFlag::Font,
                       "Warning! The program that the PDF embeds for the font %s cannot be used (%s); a standard "
                       "font stands in for it",
                       orEmpty(font.getFontTypeFaceName()), unusable.reason.c_str());
        theResources().countUndrawnObject();
        return nullptr;
    }
}

woxPDFOutputFont* woxPDFFonts::fileFont(const std::string& path, const std::string& metricPath, int type,
                                        std::vector<uint16_t> glyphIds, const char* embeddedName) {
    const bool type1 = type == WOX_FT_TYPE1 || type == WOX_FT_PFM || type == WOX_FT_PFB;
    if (!type1 && type != WOX_FT_TRUETYPE && type != WOX_FT_OPENTYPE) {
        logText(LogFlag::Font, "\n==>Warning! Font file %s is not Type 1, TrueType or OpenType and is not embedded",
                path.c_str());
        return nullptr;
    }
    const std::string key = "file|" + path;
    if (woxPDFOutputFont* known = find(key)) return known;

    std::optional<woxBytes> data = woxUtils::readFile(path.c_str());
    if (!data) throwMessage(ErrorId::FileOpenFailed, path.c_str(), std::strerror(errno));
    if (type1) {
        const auto* metrics = dynamic_cast<const woxType1PFMRepresentation*>(
            visitor_.parseFontFile(metricPath.c_str(), WOX_FT_TYPE1, true));
        if (!metrics || !metrics->getPFMHeader() || !metrics->getPFMExtTextMetrics()) {
            failFont(metricPath.c_str(), "The font metrics cannot be read");
        }
        return &keep(key,
                     std::make_unique<woxPDFType1FileFont>(canvas_.file(), canvas_.file().reserve(), *data, *metrics),
                     false);
    }
    std::unique_ptr<woxTTFRepresentation> program =
        embeddedName ? embeddedProgram(*data, path.c_str(), settings_.isQuiet()) : nullptr;
    const auto* names = program ? program.get()
                                : dynamic_cast<const woxTTFRepresentation*>(
                                      visitor_.parseFontFile(path.c_str(), static_cast<WOX_FONT_TYPE>(type), false));
    if (!names) failFont(path.c_str(), "The font file cannot be read");
    return &keep(key,
                 std::make_unique<woxPDFTrueTypeFont>(canvas_.file(), canvas_.file().reserve(), std::move(*data),
                                                      *names, std::move(glyphIds), orEmpty(embeddedName)),
                 false);
}

woxPDFOutputFont& woxPDFFonts::standardFont(const std::string& name) {
    // Standard fonts stay for the whole file.
    if (lastStandardFont_ && lastStandardFontName_ == name) return *lastStandardFont_;
    woxPDFOutputFont& font = madeStandardFont(name);
    lastStandardFontName_ = name;
    lastStandardFont_ = &font;
    return font;
}

woxPDFOutputFont& woxPDFFonts::madeStandardFont(const std::string& name) {
    const std::string key = "standard|" + name;
    if (woxPDFOutputFont* known = find(key)) return *known;
    const woxPDFStandardFonts::Face* face = standardFaces_.find(name);
    const bool embedded = canvas_.embedsAllFonts();
    if (embedded && !face) {
        const std::string reason =
            "the font " + name + " cannot be embedded: its program is not in " + orEmpty(settings_.getExtFontDir());
        throwMessage(ErrorId::PdfLibrary, reason.c_str());
    }
    return keep(
        key, std::make_unique<woxPDFStandardOutputFont>(canvas_.file().reserve(), name, face, embedded, facePrograms_),
        false);
}

void woxPDFFonts::forgetResources() {
    for (const std::string& key : inputKeys_) current_.erase(key);
    inputKeys_.clear();
    lastEmbedded_ = {};
    choices_.clear();
}

void woxPDFFonts::finish() {
    if (std::exchange(finished_, true)) return;
    for (const auto& font : fonts_) font->write(canvas_.file());
}
