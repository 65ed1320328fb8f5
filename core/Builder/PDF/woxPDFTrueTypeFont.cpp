#include "core/Builder/PDF/woxPDFTrueTypeFont.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"

woxPDFTrueTypeGlyphs::woxPDFTrueTypeGlyphs(woxByteSpan file, const char* name) : font_(file, name) {
    directory_ = woxTTFUtils::readTableDirectory(font_);
    woxTTFReader head = table("head");
    head.skip(18);
    unitsPerEm_ = head.u16();
    if (unitsPerEm_ == 0) raiseTrueTypeError(name, "unitsPerEm is 0");
    head.skip(16);
    for (int16_t* bound : {&box_[0], &box_[1], &box_[2], &box_[3]}) *bound = head.s16();

    woxTTFReader hhea = table("hhea");
    hhea.skip(4);
    ascender_ = hhea.s16();
    descender_ = hhea.s16();
    hhea.skip(26);
    const uint16_t longCount = hhea.u16();
    woxTTFReader maxp = table("maxp");
    maxp.skip(4);
    const uint16_t glyphCount = maxp.u16();
    woxTTFReader hmtx = table("hmtx");
    metrics_ = woxTTFUtils::readLongMetrics(hmtx, glyphCount, std::min(longCount, glyphCount));

    // A subset that a PDF embeds for a CID font often has no cmap: its texts address the glyphs by id.
    addressedById_ = woxTTFUtils::findTablePos(&directory_, "cmap") <= 0;
    if (addressedById_) return;
    const woxTTFCMapParser cmaps(font_, &directory_, &theLog());
    for (const auto& [platform, encoding] : {std::pair{3, 10}, {3, 1}, {3, 0}, {0, 3}, {0, 4}, {1, 0}}) {
        if ((cmap_ = cmaps.cmapRead(platform, encoding))) break;
    }
    symbolic_ = cmap_ && cmap_->platformID == 3 && cmap_->encodingID == 0;
}

woxPDFTrueTypeGlyphs::~woxPDFTrueTypeGlyphs() = default;

uint16_t woxPDFTrueTypeGlyphs::glyphOf(const woxPDFGlyph& glyph, std::span<const uint16_t> glyphIds) const {
    if (!addressedById_) return glyphOf(glyph.unicode);
    const auto cid = static_cast<size_t>(glyph.cid);
    const size_t id = glyph.cid < 0 ? 0 : glyphIds.empty() ? cid : cid < glyphIds.size() ? glyphIds[cid] : 0;
    // Where the input found no glyph for the code, the character may still have one.
    if (id == 0 || id >= metrics_.size()) return glyphOf(glyph.unicode);
    return static_cast<uint16_t>(id);
}

uint16_t woxPDFTrueTypeGlyphs::glyphOf(char32_t unicode) const {
    if (!cmap_) return 0;
    const woxTTFCMapParser cmaps(font_, &directory_, &theLog());
    uint16_t glyph = cmaps.cmapLookup(cmap_.get(), static_cast<long>(unicode));
    if (glyph == 0 && symbolic_ && unicode < 0x100)
        glyph = cmaps.cmapLookup(cmap_.get(), woxPDFOutputFont::kSymbolPrivateUse + unicode);
    return glyph;
}

double woxPDFTrueTypeGlyphs::widthOf(uint16_t glyph) const {
    if (metrics_.empty()) return 0;
    return toThousandths(metrics_[std::min<size_t>(glyph, metrics_.size() - 1)].advance);
}

woxTTFReader woxPDFTrueTypeGlyphs::table(const char* tag) const {
    return woxTTFUtils::locateTable(font_, &directory_, tag);
}

woxPDFTrueTypeFont::woxPDFTrueTypeFont(zpdf::File& file, zpdf::Ref object, woxBytes data,
                                       const woxTTFRepresentation& names, std::vector<uint16_t> glyphIds,
                                       const std::string& unnamed, std::optional<woxPDFInputFontMetrics> input,
                                       woxByteSpan flate)
    : woxPDFOutputFont(object, nameOf(names, unnamed)),
      data_(std::move(data)),
      glyphs_(data_, name().c_str()),
      glyphIds_(std::move(glyphIds)),
      input_(std::move(input)) {
    if (input_) glyphs_.addressById();
    font_.name = name();
    zpdf::FontDescriptor& descriptor = font_.descriptor;
    const auto& box = glyphs_.box();
    descriptor.boundingBox = {glyphs_.toThousandths(box[0]), glyphs_.toThousandths(box[1]),
                              glyphs_.toThousandths(box[2]), glyphs_.toThousandths(box[3])};
    descriptor.ascent = glyphs_.toThousandths(glyphs_.ascender());
    descriptor.descent = glyphs_.toThousandths(glyphs_.descender());
    const tt_os2__table* os2 = names.getOS2Table();
    descriptor.capHeight =
        os2 && os2->version >= 2 && os2->sCapHeight > 0 ? glyphs_.toThousandths(os2->sCapHeight) : descriptor.ascent;
    if (const tt_post_table* post = names.getPostTable()) descriptor.italicAngle = post->italicAngle;
    descriptor.fixedPitch = names.isFixedPitch();
    descriptor.italic = names.isItalic();
    descriptor.bold = names.isBold();
    const bool openType = asText(woxByteSpan(data_).first(std::min<size_t>(4, data_.size()))) == "OTTO";
    const zpdf::StoredProgram stored{data_, flate};
    descriptor.program =
        zpdf::addFontProgram(file, openType ? zpdf::FontProgram::Kind::CIDKeyedCFF : zpdf::FontProgram::Kind::TrueType,
                             data_, flate.empty() ? nullptr : &stored);
}

double woxPDFTrueTypeFont::encode(const woxPDFGlyph& glyph, double /*wanted*/, std::string& codes) {
    const uint16_t id = glyphs_.glyphOf(glyph, glyphIds_);
    codes += static_cast<char>(id >> 8);
    codes += static_cast<char>(id & 0xFF);
    auto [character, added] = entries_.emplace(font_.characters, id);
    if (added) {
        character->glyphId = id;
        character->width = glyphs_.widthOf(id);
        character->unicode = unicodeOf(glyph);
    }
    return character->width;
}

std::optional<double> woxPDFTrueTypeFont::widthOf(const woxPDFGlyph& glyph) const {
    if (input_) {
        if (const std::optional<double> width = input_->widthOf(woxPDFInputFontMetrics::codeOf(glyph))) return width;
    }
    return glyphs_.widthOf(glyphs_.glyphOf(glyph, glyphIds_));
}

void woxPDFTrueTypeFont::write(zpdf::File& file) {
    if (font_.characters.empty()) font_.characters.try_emplace(0);
    zpdf::writeFont(file, object(), font_);
}

std::string woxPDFTrueTypeFont::nameOf(const woxTTFRepresentation& names, const std::string& unnamed) {
    std::string name = names.getPSFontName() ? names.getPSFontName() : unnamed;
    std::ranges::replace(name, ' ', '-');
    return name;
}
