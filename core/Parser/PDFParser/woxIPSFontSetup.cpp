#include "core/Parser/PDFParser/woxIPSFontSetup.h"

#include <Catalog.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>
#include <fcntl.h>
#include <fofi/FoFiTrueType.h>
#include <fofi/FoFiType1C.h>
#include <ft2build.h>
#include <goo/gmem.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/Model/GlyphCollection.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxIPSType3Fonts.h"
#include "core/Parser/PDFParser/woxPDFFontStore.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "core/Parser/PDFParser/woxType3OutputDev.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxRecentlyMade.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxProgramFace.h"
#include "pdfext/woxStateDepth.h"

namespace {

/// Whether the family or the name of the font tells a face with serifs.
bool namesSerifFamily(GfxFont& font);

constexpr uint32_t kAllLevel = 0x0800EFFF;
/// The longest font name that goes into the name of a temporary font file.
constexpr size_t kMaxFileFontName = 128;

using de::tarn::ips::FONT_TYPE;

bool isIdentity(const char* encoding) {
    return equalsIgnoringCase(encoding, "identity-h") || equalsIgnoringCase(encoding, "identity-v");
}

/// The PDF outputs embed a font that has no standard name, and PDF/A and PDF/UA every font: for a font that the PDF
/// names without including it, they need the file that stands for it.
bool outputEmbedsNamedFonts(const woxIni& ini) {
    return isPDFOutput(ini.getOutputFormat());
}

/// ASCII output writes the text alone and draws no glyph: its fonts need no font file, nor the glyph id of a code.
bool outputDrawsGlyphs(const woxIni& ini) {
    return ini.getOutputFormat() != OutputFormat::ASCII;
}

/// A font name from the PDF as a part of a file name: no directory, no control byte, and not too long.
std::string fileSafeName(const std::string& name) {
    std::string safe = name.substr(0, kMaxFileFontName);
    for (char& c : safe) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    }
    return safe;
}

/// A face's glyph ids by glyph name, the first glyph of a name winning, as `FT_Get_Name_Index` finds them: that
/// look-up compares the name with each glyph's in turn, which a font of many glyphs makes slow for 256 codes.
using GlyphIdsByName = std::unordered_map<std::string, FT_UInt>;

/// None where a name may be longer than the names read here, which would then be cut short.
std::optional<GlyphIdsByName> glyphIdsByName(FT_Face face) {
    GlyphIdsByName ids;
    if (!FT_HAS_GLYPH_NAMES(face)) return ids;
    constexpr size_t kLongestName = 255;
    char name[kLongestName + 1];
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
        if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(glyph), name, sizeof name) != 0) continue;
        if (std::strlen(name) >= kLongestName) return std::nullopt;
        ids.try_emplace(name, static_cast<FT_UInt>(glyph));
    }
    return ids;
}

/// What a Type 1 program gives of its glyph ids: none where FreeType does not open it, and no names where a name
/// may be longer than the names read here.
struct ProgramGlyphIds {
    bool opens = false;
    std::optional<GlyphIdsByName> byName;
};

/// Creates the file exclusively and never through a link; a name that is taken, by another run perhaps, gets a
/// number added. -1 when no file could be made.
int createExclusively(const std::string& stem, std::string& path, std::string_view extension = ".fnt") {
    const woxUnfinished::Hold held;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        path = attempt == 0 ? stem : stem + "_" + std::to_string(attempt);
        path.append(extension);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) woxUnfinished::add(path);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

/// Copies the decoded bytes of the stream into the file; false when a write fails.
bool writeAll(int fd, const unsigned char* bytes, size_t count) {
    for (size_t done = 0; done < count;) {
        const ssize_t wrote = ::write(fd, bytes + done, count - done);
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

/// Writes the zlib data to a temporary file of their own; empty where no file could be made or written, as the data
/// only spare an output compressing the program again.
std::string writeFlateFile(const std::string& stem, woxByteSpan flate) {
    if (flate.empty()) return {};
    std::string path;
    const int fd = createExclusively(stem, path, ".flate");
    if (fd < 0) return {};
    const bool written = writeAll(fd, flate.data(), flate.size());
    if (::close(fd) == 0 && written) return path;
    woxUtils::deleteFile(path.c_str());
    return {};
}

bool copyStream(Stream* stream, int fd) {
    stream->reset();
    std::vector<unsigned char> block(64 * 1024);
    bool written = true;
    for (int got; written && (got = stream->doGetChars(static_cast<int>(block.size()), block.data())) > 0;) {
        written = writeAll(fd, block.data(), static_cast<size_t>(got));
    }
    stream->close();
    return written;
}

/// The most that an embedded program may inflate to in one call; a larger one is copied as the library reads it.
constexpr size_t kLargestProgram = size_t{64} << 20;

/// The CID to GID table of a font file that the library loaded. Empty when the file has none.
template <typename FontFile>
std::vector<int> cidToGidTableOf(FontFile& file) {
    int count = 0;
    int* map = file.getCIDToGIDMap(&count);
    if (!map) return {};
    std::vector<int> gids(map, map + (count > 0 ? count : 0));
    gfree(map);
    return gids;
}

/// The glyph device and the interpreter that runs the Type 3 fonts of one resource dictionary through it, made when
/// the first such font is met. The interpreter refers to the device, and so goes first.
struct GlyphProcedureRun {
    std::unique_ptr<woxType3OutputDev> device;
    std::unique_ptr<Gfx> gfx;

    void begin(PDFDoc* pdfDoc, woxLogStream* log, Dict* resources, Page* page) {
        device = std::make_unique<woxType3OutputDev>();
        device->setLogStreamReference(log);
        device->setDocumentReference(pdfDoc);
        gfx = std::make_unique<Gfx>(pdfDoc, device.get(), resources, page->getMediaBox(),
                                    page->isCropped() ? page->getCropBox() : nullptr);
    }
};

}  // namespace

// ---- The page's fonts

void woxIPSFontSetup::chkFontsForRasterization(int pageNum) {
    if (pageNum < 1 || !device_.pdfDoc_) return;
    pageNum_ = pageNum;
    fontFacts_.beginPage();
    sameFonts_.beginPage();
    Catalog* catalog = device_.pdfDoc_->getCatalog();
    if (!catalog) {
        if (device_.logsInfo()) device_.logStream_->log("Document Catalog is NULL\r\n");
        return;
    }
    Page* page = catalog->getPage(pageNum);
    if (!page) {
        if (device_.logsInfo()) device_.logStream_->log("Could not get Page Object for Page: %d\r\n", pageNum);
        return;
    }
    Dict* resources = page->getResourceDict();
    if (!resources) {
        if (device_.logsInfo()) device_.logStream_->log("Resource Object is NULL for Page:%d\r\n", pageNum);
        return;
    }
    fontObjectList_.clear();
    setupFontsFromResDict(page, resources);
    fontObjectList_.clear();
    device_.formRefNum_ = 0;
    device_.contents_.fonts().letGoOfFontSetUp();
}

void woxIPSFontSetup::setupFontsFromResDict(Page* page, Dict* resources) {
    if (!resources) {
        if (device_.logsInfo()) device_.logStream_->log("Resource Object is NULL\r\n");
        return;
    }
    // The XObjects are walked depth first on a stack of their own, since a file may nest forms far deeper than the
    // machine stack goes; forms deeper than the library draws need no fonts.
    struct Level {
        Object xObject;  // the stream that holds the resources, kept while its entries are walked
        Object xObjects;
        int next = 0;
        bool form = false;
    };
    std::vector<Level> levels;
    const auto enter = [&](Object xObject, Dict* inner, bool form) {
        setupFonts(page, inner);
        Object xObjects = inner->lookup("XObject");
        if (xObjects.isDict())
            levels.push_back({std::move(xObject), std::move(xObjects), 0, form});
        else if (form)
            device_.formRefNum_ = 0;
    };
    enter(Object(), resources, false);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.xObjects.dictGetLength()) {
            // Fonts are known by the innermost form, as the library draws them: after a nested form, by none.
            if (level.form) device_.formRefNum_ = 0;
            levels.pop_back();
            continue;
        }
        const int i = level.next++;
        const Object& unresolved = level.xObjects.dictGetValNF(i);
        int formNumber = 0;
        if (unresolved.isRef()) {
            const Ref ref = unresolved.getRef();
            if (!fontObjectList_.emplace(ref.num, ref.gen).second) continue;
            formNumber = ref.num;
        }
        Object xObject = level.xObjects.dictGetVal(i);
        if (!xObject.isStream() || levels.size() > static_cast<size_t>(woxFormDepth::kMaxDepth)) continue;
        Dict* dict = xObject.streamGetDict();
        Object subtype = dict->lookup("Subtype");
        if (!subtype.isName("Form") && !subtype.isName("Type3") && !subtype.isName("Pattern")) continue;
        Object inner = dict->lookup("Resources");
        if (!inner.isDict()) continue;
        const bool form = subtype.isName("Form");
        if (form) device_.formRefNum_ = formNumber;
        Dict* innerDict = inner.getDict();
        enter(std::move(xObject), innerDict, form);
    }
}

void woxIPSFontSetup::setupFonts(Page* page, Dict* resources) {
    if (!resources) {
        if (device_.logsInfo()) device_.logStream_->log("Resource Object is NULL\r\n");
        return;
    }
    XRef* xref = device_.pdfDoc_ ? device_.pdfDoc_->getXRef() : nullptr;
    if (!xref) {
        if (device_.logsInfo()) device_.logStream_->log("Document Reference is NULL\r\n");
        return;
    }
    Object fonts = resources->lookup("Font");
    if (!fonts.isDict() || allFontsSetUp(fonts)) return;

    // The fonts that drawing is given, with the ids it sees: those of the document's store, or where the store leaves
    // a dictionary to the library, those that the library's resources build.
    woxPDFFontStore& store = device_.contents_.fonts();
    store.useDocument(device_.pdfDoc_);
    const std::vector<std::shared_ptr<GfxFont>> stored = store.fontsOf(xref, fonts.getDict());
    std::optional<GfxResources> fontResources;
    if (stored.empty()) fontResources.emplace(xref, resources, nullptr);
    GlyphProcedureRun type3Run;
    for (int i = 0; i < fonts.dictGetLength(); ++i) {
        const std::shared_ptr<GfxFont> font =
            fontResources ? fontResources->lookupFont(fonts.dictGetKey(i)) : stored[static_cast<size_t>(i)];
        if (!font) continue;
        const std::string key = getFontResourceId(font.get());
        if (!setUpFonts_.insert(key).second) continue;

        if (font->getType() != fontType3) {
            setupFontFile(xref, font.get());
            continue;
        }
        Object fontDict = fonts.dictGetVal(i);
        if (!fontDict.isDict()) continue;
        if (!type3Run.device) type3Run.begin(device_.pdfDoc_, device_.logStream_, resources, page);
        type3_.processType3Font(*type3Run.device, *type3Run.gfx, font.get(), fontDict.getDict(), key);
    }
}

bool woxIPSFontSetup::allFontsSetUp(const Object& fonts) const {
    // Fonts that are objects of their own are known by number before the library builds them.
    for (int i = 0; i < fonts.dictGetLength(); ++i) {
        const Object& value = fonts.dictGetValNF(i);
        const std::string number = value.isRef() ? std::to_string(value.getRef().num) : std::string();
        const std::string key = device_.formRefNum_ > 0 ? std::to_string(device_.formRefNum_) + "." + number : number;
        if (!value.isRef() || value.getRef().gen >= 100000 || !setUpFonts_.contains(key)) return false;
    }
    return true;
}

void woxIPSFontSetup::setupFontFile(XRef* xref, GfxFont* font) {
    if (!outputDrawsGlyphs(ini_)) return;
    const std::string fontName = fontNameOf(font);
    const char* encoding = getFontEncodingName(font);
    const bool identity = font->isCIDFont() && isIdentity(factsOf(font).cMapName.c_str());
    const bool builtIn = !font->isCIDFont() && equalsIgnoringCase(encoding, "Built-in");
    // The codes of a symbol font are no letters that another face could show: the page images draw its glyphs
    // from its own face.
    const bool symbolic = equalsIgnoringCase(encoding, "Symbol") || equalsIgnoringCase(encoding, "zapfDingbats");
    Ref embedded;
    if (font->getEmbeddedFontID(&embedded)) {
        processEmbFontsForRasterization(xref, font, fontName.c_str(), embedded);
        return;
    }
    const tagCHARSET_RENDERING* rendering = theMappingDef().getCSRendering(fontName.c_str());
    const bool rasterRule =
        rendering && rendering->flag == WOX_MD_CSR_FLAG::AFPFont && rendering->option == woxRenderingOption::Rasterize;
    if (rasterRule || identity || builtIn || symbolic || factsOf(font).customEncoding || outputEmbedsNamedFonts(ini_)) {
        findExtFontFileForRasterization(font);
    }
}

// ---- Font files

void woxIPSFontSetup::createFontResourceWithFile(woxAFPFont* afpFont, const std::string& path, bool deleteFile,
                                                 const std::string& flatePath) {
    // Widths read before may have made the resource already.
    if (!afpFont->getFontResource()) afpFont->setFontResource(std::make_unique<de::tarn::ips::FontResource>());
    de::tarn::ips::FontResource* resource = afpFont->getFontResource();
    if (!resource->getHeader()) resource->setHeader(std::make_unique<de::tarn::ips::FontHeader>());
    auto glyphs = std::make_unique<de::tarn::ips::FileGlyphCollection>();
    glyphs->setFilename(path.c_str());
    if (!flatePath.empty()) glyphs->setFlateFilename(flatePath.c_str());
    glyphs->setDeleteFile(deleteFile);
    resource->setGlyphCollection(std::move(glyphs));
}

namespace {

bool hasFontFile(const woxAFPFont* font) {
    return font && font->getFontProgramFile();
}

}  // namespace

void woxIPSFontSetup::processEmbFontsForRasterization(XRef* xref, GfxFont* font, const char* fontName, Ref embeddedId) {
    if (!font || !xref) return;
    const std::string identifier = getFontResourceId(font);
    bool bold = false, italic = false;
    const std::string baseName = parseFontname(font, fontName, &bold, &italic);
    woxAFPFont* afpFont = theResources().getFontResource(identifier.c_str(), fontName, baseName.c_str(), bold, italic,
                                                         0, true, isFixedPitch(font), isSerif(font));
    if (!afpFont || hasFontFile(afpFont)) return;

    // A form that uses a font of the page, or of another form, has a model font of its own for it: the program is
    // written once and its glyph ids read once, whatever the number of forms.
    if (const auto written = programFiles_.find({embeddedId.num, embeddedId.gen}); written != programFiles_.end()) {
        createFontResourceWithFile(afpFont, written->second.program, false, written->second.flate);
        afpFont->setFontEmbeded(true);
        readAndStoreGID(font, afpFont->getFontResource(), written->second.program.c_str(), font->getType());
        setFontTypeInIPSFont(afpFont->getFontResource(), font->getType());
        return;
    }
    // The font store inflated the program as it built the font, as a rule.
    const woxPDFFontStore::InflatedProgram* inflated = device_.contents_.fonts().inflatedProgram(embeddedId);
    Object program = inflated ? Object() : xref->fetch(embeddedId);
    if (!inflated && !program.isStream()) {
        if (device_.logsInfo()) {
            device_.logStream_->log("Embedded font object is not a stream. FontId: %s, FontName: %s\r\n",
                                    identifier.c_str(), fontName && *fontName ? fontName : "null");
        }
        return;
    }
    const std::string stem = temporaryDirectory() + fileSafeName(fontName ? fontName : "") + "_" + identifier;
    std::string path;
    const int fd = createExclusively(stem, path);
    // Without its file the font could be drawn by no output, and would later fail for a reason that says nothing.
    if (fd < 0) throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));
    program_.clear();
    const bool inflatedHere = !inflated && inflater_.inflate(*program.getStream(), program_, kLargestProgram);
    const bool written =
        inflated ? writeAll(fd, reinterpret_cast<const unsigned char*>(inflated->bytes.data()), inflated->bytes.size())
        : inflatedHere ? writeAll(fd, reinterpret_cast<const unsigned char*>(program_.data()), program_.size())
                       : copyStream(program.getStream(), fd);
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        woxUtils::deleteFile(path.c_str());
        throwMessage(ErrorId::StreamWriteFailed, path, std::strerror(writeError));
    }
    const std::string flatePath = writeFlateFile(stem, inflated       ? woxByteSpan(inflated->stored)
                                                       : inflatedHere ? inflater_.wholeStoredBytes()
                                                                      : woxByteSpan());
    createFontResourceWithFile(afpFont, path, !ini_.isDevTest(), flatePath);
    programFiles_.emplace(std::pair{embeddedId.num, embeddedId.gen}, ProgramFiles{path, flatePath});
    afpFont->setFontEmbeded(true);
    readAndStoreGID(font, afpFont->getFontResource(), path.c_str(), font->getType());
    setFontTypeInIPSFont(afpFont->getFontResource(), font->getType());
}

std::string woxIPSFontSetup::temporaryDirectory() const {
    const woxNullableText systemTemp = ini_.getTempPath() ? woxNullableText() : woxUtils::getSystemTempPath();
    std::string directory = ini_.getTempPath() ? ini_.getTempPath() : systemTemp.get() ? systemTemp.get() : "/tmp/";
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

void woxIPSFontSetup::findExtFontFileForRasterization(GfxFont* font) {
    const std::string fontName = fontNameOf(font);
    if (fontName.empty()) return;
    const std::string identifier = getFontResourceId(font);
    bool bold = false, italic = false;
    const std::string baseName = parseFontname(font, fontName.c_str(), &bold, &italic);
    woxAFPFont* afpFont = theResources().getFontResource(identifier.c_str(), fontName.c_str(), baseName.c_str(), bold,
                                                         italic, 0, true, isFixedPitch(font), isSerif(font));
    if (!afpFont || hasFontFile(afpFont)) return;

    std::string fontFile;
    WOX_FONT_TYPE fileType = WOX_FT_NONE;
    const int found = woxSplashOutputDev::findExtFontFile(fontName, baseName, bold, italic, isFixedPitch(font),
                                                          isSerif(font, factsOf(font)), fontFile, fileType);
    if (found < 0) {
        if (device_.logsInfo()) {
            device_.logStream_->log("\n==>TF=%s Warning! External font file not found. Rasterization not done\n",
                                    fontName.c_str());
        }
        return;
    }
    if (found == 2 && device_.logsInfo()) {
        device_.logStream_->log(
            "\n==>TF=%s Warning! External font file not found. Using Default font entry in CodedFontInput section in "
            "mapping.def. Default Filename:%s\n",
            fontName.c_str(), fontFile.c_str());
    }
    createFontResourceWithFile(afpFont, fontFile, false);
    const GfxFontType type = fileType == WOX_FT_TRUETYPE ? fontTrueType : fontType1;
    setFontTypeInIPSFont(afpFont->getFontResource(), type);
    readAndStoreGID(font, afpFont->getFontResource(), fontFile.c_str(), type, FontFile::Shared);
}

bool woxIPSFontSetup::needsFontFile(const woxAFPFont* afpFont) const {
    return !hasFontFile(afpFont) && outputDrawsGlyphs(ini_);
}

void woxIPSFontSetup::chkAndProcessFontForRasterization(GfxFont* font, woxAFPFont* afpFont) {
    if (!font || !needsFontFile(afpFont)) return;
    XRef* xref = device_.pdfDoc_ ? device_.pdfDoc_->getXRef() : nullptr;
    if (!xref) {
        if (device_.logsInfo()) device_.logStream_->log("Document Reference is NULL\r\n");
        return;
    }
    const std::string fontName = fontNameOf(font);
    Ref embedded;
    if (font->getEmbeddedFontID(&embedded)) {
        processEmbFontsForRasterization(xref, font, fontName.c_str(), embedded);
    } else {
        findExtFontFileForRasterization(font);
    }
}

// Widths read before keep the type that reads them: a CID font without a /W array gives every glyph its default width.
void woxIPSFontSetup::setFontTypeInIPSFont(de::tarn::ips::FontResource* resource, GfxFontType type) {
    de::tarn::ips::FontHeader* header = resource ? resource->getHeader() : nullptr;
    if (!header || header->givesWidths()) return;
    switch (type) {
    case fontType1: header->setFontType(FONT_TYPE::Type1); break;
    case fontType1C: header->setFontType(FONT_TYPE::Type1C); break;
    case fontType3: header->setFontType(FONT_TYPE::Type3); break;
    case fontTrueType: header->setFontType(FONT_TYPE::TrueType); break;
    case fontCIDType0: header->setFontType(FONT_TYPE::CIDType1); break;
    case fontCIDType0C: header->setFontType(FONT_TYPE::CIDType1C); break;
    case fontCIDType0COT: header->setFontType(FONT_TYPE::CIDType1CInOpenType); break;
    case fontCIDType2: header->setFontType(FONT_TYPE::CIDTrueType); break;
    case fontCIDType2OT: header->setFontType(FONT_TYPE::CIDTrueTypeInOpenType); break;
    default: break;
    }
}

// ---- Glyph ids

void woxIPSFontSetup::readAndStoreGID(GfxFont* font, de::tarn::ips::FontResource* resource, const char* path,
                                      GfxFontType type, FontFile file) {
    if (!font || !resource || !path) return;
    const bool devTest = ini_.isDevTest() && device_.logStream_;
    const std::string fontName = font->getName() ? *font->getName() : std::string();
    const char* encoding = getFontEncodingName(font);
    const auto glyphId = [](int gid) { return static_cast<uint16_t>(gid < 0 ? 0xFFFF : gid & 0xFFFF); };

    std::unique_ptr<de::tarn::ips::EncodingTableResource> table;
    switch (type) {
    case fontType1:
    case fontType1C:
    case fontType1COT:
    case fontTrueType:
    case fontTrueTypeOT: {
        if (font->isCIDFont()) return;
        const std::vector<int> gids = getGIDFromFont(font, path, type, file);
        if (gids.size() < 256) return;
        const woxPDFFontFacts& facts = factsOf(font);
        table = std::make_unique<de::tarn::ips::EncodingTableResource>(256);
        table->setName(facts.customEncoding ? "Custom" : encoding);
        table->setBaseEnconding(encoding);
        if (devTest) device_.logStream_->log("Fontname=%s\n", fontName.c_str());
        const auto* eightBit = static_cast<Gfx8BitFont*>(font);
        for (int code = 0; code < 256; ++code) {
            table->setInfo(static_cast<uint32_t>(code), eightBit->getCharName(code), glyphId(gids[code]),
                           facts.customEncodingFlag[code] != 0);
            if (devTest) device_.logStream_->log("Gid> Codepoint=%d, GID=%d\n", code, gids[code]);
        }
        break;
    }
    case fontCIDType0:
    case fontCIDType0C:
    case fontCIDType0COT:
    case fontCIDType2:
    case fontCIDType2OT: {
        if (!font->isCIDFont()) return;
        const auto* cidFont = static_cast<GfxCIDFont*>(font);
        std::vector<int> gids;
        if (cidFont->getCIDToGID() && cidFont->getCIDToGIDLen() > 0) {
            gids.assign(cidFont->getCIDToGID(), cidFont->getCIDToGID() + cidFont->getCIDToGIDLen());
        } else if (!isIdentity(encoding)) {
            gids = getGIDFromFont(font, path, type, file);
        }
        if (gids.empty()) return;
        table = std::make_unique<de::tarn::ips::EncodingTableResource>(static_cast<int>(gids.size()));
        table->setName(encoding);
        table->setBaseEnconding(encoding);
        if (devTest) device_.logStream_->log("Fontname=%s\n", fontName.c_str());
        for (size_t cid = 0; cid < gids.size(); ++cid) {
            table->setInfo(static_cast<uint32_t>(cid), nullptr, glyphId(gids[cid]), false);
            if (devTest) device_.logStream_->log("Gid> CID=%d, GID=%d\n", static_cast<int>(cid), gids[cid]);
        }
        break;
    }
    default: return;
    }
    resource->addEncodingTableResource(std::move(table));
}

bool woxIPSFontSetup::logsGlyphIdWarnings() const {
    return device_.logStream_ && (device_.logFlags_ & kAllLevel) != 0;
}

std::vector<int> woxIPSFontSetup::getGIDFromFont(GfxFont* font, const char* path, GfxFontType type, FontFile file) {
    // The ids depend on the font object, for its encoding, and on the file alone.
    const GlyphIdsKey key{path, fontNumber(*font->getID()), font->getID()->gen, type};
    if (const auto known = glyphIds_.find(key); known != glyphIds_.end()) return known->second;
    std::vector<int> gids = readGIDFromFont(font, path, type, file);
    glyphIds_.emplace(key, gids);
    return gids;
}

std::vector<int> woxIPSFontSetup::readGIDFromFont(GfxFont* font, const char* path, GfxFontType type, FontFile file) {
    switch (type) {
    case fontType1:
    case fontType1C:
    case fontType1COT: return getGIDFromType1Font(font, path);
    case fontTrueType:
    case fontTrueTypeOT: return getGIDFromTrueTypeFont(font, path, file);
    case fontCIDType0:
    case fontCIDType0C: return getGIDFromCIDFont(font, path);
    case fontCIDType0COT: return getGIDFromCFFFont(font, path);
    case fontCIDType2:
    case fontCIDType2OT: return getGIDFromCIDType2Font(font, path);
    default: return {};
    }
}

std::vector<int> woxIPSFontSetup::getGIDFromType1Font(GfxFont* font, const char* path) {
    if (!font || font->isCIDFont() || !path) return {};
    const std::optional<woxBytes> program = woxUtils::readFile(path);
    if (!program) return {};
    // The face is the one that the program's widths are read from when the output embeds it. The inputs of a run
    // include the same programs again and again.
    constexpr size_t kMostKeptBytes = size_t{4} << 20;
    thread_local woxRecentlyMade<ProgramGlyphIds> recent(kMostKeptBytes);
    const ProgramGlyphIds& ids = recent.of(asText(*program), [&](std::string_view bytes) {
        const FT_Face face = woxProgramFace::of(asBytes(bytes))->face();
        return face ? ProgramGlyphIds{true, glyphIdsByName(face)} : ProgramGlyphIds{};
    });
    if (!ids.opens) return {};
    // Names too long to keep are looked up in the face itself.
    const std::shared_ptr<const woxProgramFace> opened = ids.byName ? nullptr : woxProgramFace::of(*program);
    const FT_Face face = opened ? opened->face() : nullptr;
    if (!ids.byName && !face) return {};
    std::vector<int> gids(256, 0);
    const auto* eightBit = static_cast<Gfx8BitFont*>(font);
    for (int code = 0; code < 256; ++code) {
        const char* name = eightBit->getCharName(code);
        if (!name) continue;
        if (!ids.byName) {
            gids[code] = static_cast<int>(FT_Get_Name_Index(face, name));
        } else if (const auto found = ids.byName->find(name); found != ids.byName->end()) {
            gids[code] = static_cast<int>(found->second);
        }
    }
    return gids;
}

std::vector<int> woxIPSFontSetup::getGIDFromTrueTypeFont(GfxFont* font, const char* path, FontFile file) {
    if (!font || font->isCIDFont() || !path) return {};
    std::unique_ptr<FoFiTrueType> ofOneFont;
    FoFiTrueType* trueType = nullptr;
    if (file == FontFile::Shared) {
        std::unique_ptr<FoFiTrueType>& shared = sharedTrueTypeFiles_[path];
        if (!shared) shared = FoFiTrueType::load(path, 0);
        trueType = shared.get();
    } else {
        ofOneFont = FoFiTrueType::load(path, 0);
        trueType = ofOneFont.get();
    }
    if (!trueType) return {};
    int* map = static_cast<Gfx8BitFont*>(font)->getCodeToGIDMap(trueType);
    if (!map) return {};
    std::vector<int> gids(map, map + 256);
    gfree(map);
    for (int& gid : gids) gid &= 0xFFFF;
    return gids;
}

std::vector<int> woxIPSFontSetup::getGIDFromCIDFont(GfxFont* font, const char* path) {
    if (!font || !path) return {};
    // The library's reader of a file steps over a first byte that is not the CFF version and then, when it cannot
    // parse the rest, frees its buffer from that byte on: the bytes are read here and only lent to it.
    const std::optional<woxBytes> program = woxUtils::readFile(path);
    const std::unique_ptr<FoFiType1C> file(program && program->size() <= static_cast<size_t>(INT_MAX)
                                               ? FoFiType1C::make(program->data(), static_cast<int>(program->size()))
                                               : nullptr);
    if (!file) {
        if (logsGlyphIdWarnings()) {
            device_.logStream_->log(
                "Warning! Font loading faile. CID to GID mapping table could not be created. FontFilename:%s", path);
        }
        return {};
    }
    return cidToGidTableOf(*file);
}

std::vector<int> woxIPSFontSetup::getGIDFromCFFFont(GfxFont* font, const char* path) {
    if (!font || !path) return {};
    const std::unique_ptr<FoFiTrueType> file = FoFiTrueType::load(path, 0);
    if (!file) {
        if (logsGlyphIdWarnings()) {
            device_.logStream_->log(
                "Warning! Font loading faile. CID to GID mapping table could not be created. FontFilename:%s", path);
        }
        return {};
    }
    if (!file->isOpenTypeCFF()) return {};
    return cidToGidTableOf(*file);
}

std::vector<int> woxIPSFontSetup::getGIDFromCIDType2Font(GfxFont* font, const char* path) {
    if (!font || !font->isCIDFont() || !path) return {};
    auto* cidFont = static_cast<GfxCIDFont*>(font);
    if (!cidFont->getToUnicode()) {
        if (logsGlyphIdWarnings()) {
            device_.logStream_->log(
                "Warning! CID to GID mapping table could not be created since font is missing a Unicode encoding. "
                "FontFilename:%s",
                path);
        }
        return {};
    }
    const std::unique_ptr<FoFiTrueType> file = FoFiTrueType::load(path, 0);
    if (!file) return {};
    // The library's map goes from each code through its Unicode value to the glyph of the font's Unicode cmap.
    int count = 0;
    int* map = cidFont->getCodeToGIDMap(file.get(), &count);
    if (!map) return {};
    std::vector<int> gids(map, map + (count > 0 ? count : 0));
    gfree(map);
    return gids;
}

// ---- What the fonts are known by

const woxPDFFontFacts& woxIPSFontSetup::factsOf(GfxFont* font) {
    return fontFacts_.get(font, device_.pdfDoc_ ? device_.pdfDoc_->getXRef() : nullptr,
                          [&] { return device_.contents_.fonts().dictOf(device_.pdfDoc_, *font->getID()); });
}

int woxIPSFontSetup::fontNumber(const Ref& id) {
    // The library numbers a font that is a direct object by an index or a hash, in a generation of its own.
    constexpr int kDirectObjectGeneration = 100000;
    if (id.gen < kDirectObjectGeneration) {
        return sameFonts_.numberFor(device_.pdfDoc_ ? device_.pdfDoc_->getXRef() : nullptr, id.num, id.gen,
                                    [&] { return device_.contents_.fonts().dictOf(device_.pdfDoc_, id); });
    }
    const auto [entry, added] = directFontNumbers_.try_emplace({id.num, id.gen}, 0);
    if (added) {
        PDFDoc* pdfDoc = device_.pdfDoc_;
        const int objects = pdfDoc && pdfDoc->getXRef() ? pdfDoc->getXRef()->getNumObjects() : 0;
        entry->second = objects + static_cast<int>(directFontNumbers_.size());
    }
    return entry->second;
}

std::string woxIPSFontSetup::getFontResourceId(GfxFont* font) {
    const int number = fontNumber(*font->getID());
    const int form = device_.formRefNum_;
    return form > 0 ? std::to_string(form) + "." + std::to_string(number) : std::to_string(number);
}

std::string woxIPSFontSetup::fontNameOf(GfxFont* font) {
    if (!font || !font->getName()) return {};
    const std::string& whole = *font->getName();
    return whole.find('+') == 6 ? whole.substr(7) : whole;
}

const char* woxIPSFontSetup::getFontEncodingName(GfxFont* font) {
    return font ? fontEncodingName(font, factsOf(font)) : nullptr;
}

// Producers often leave the flag out of the descriptor. The widths tell a font of fixed pitch then, where they hold
// both a narrow character and a wide one as wide as each other: digits alone are as wide in most proportional fonts.
// Some set the flag for a proportional font (FOP for each TrueType font that it embeds in two bytes): the widths win
// over it where they tell a narrow character and a wide one apart, as the library's own widths of a simple font do.
bool woxIPSFontSetup::isFixedPitch(GfxFont* font) {
    return font && isFixedPitch(font, factsOf(font));
}

bool woxIPSFontSetup::isFixedPitch(GfxFont* font, const woxPDFFontFacts& facts) {
    if (!font || font->getType() == fontType3) return false;
    if (font->isCIDFont()) return font->isFixedWidth() && !facts.setsNarrowAndWideApart;
    if (font->isFixedWidth()) return true;
    const auto& simple = *static_cast<Gfx8BitFont*>(font);
    const auto widthOf = [&simple](int code) { return simple.getWidth(static_cast<unsigned char>(code)); };
    constexpr std::string_view kNarrow = "iIl.,:;!|", kWide = "mMwW@";
    constexpr int kFirstPrintable = 33, kPastPrintable = 127;
    std::optional<double> width;
    for (int code = kFirstPrintable; code < kPastPrintable; ++code) {
        const double each = widthOf(code);
        if (each <= 0) continue;
        constexpr double kSameWidth = 1e-6;
        if (width && std::fabs(*width - each) > kSameWidth) return false;
        width = each;
    }
    const auto anyOf = [&widthOf](std::string_view characters) {
        return std::ranges::any_of(characters, [&widthOf](char c) { return widthOf(static_cast<uint8_t>(c)) > 0; });
    };
    return width && anyOf(kNarrow) && anyOf(kWide);
}

// Producers rarely set the flag, so the family that the name tells counts too.
bool woxIPSFontSetup::isSerif(GfxFont* font) {
    if (!font || font->getType() == fontType3) return false;
    return font->isSerif() || namesSerifFamily(*font);
}

bool woxIPSFontSetup::isSerif(GfxFont* font, const woxPDFFontFacts& facts) {
    if (!font || font->getType() == fontType3) return false;
    return (facts.fontDescriptor && font->isSerif()) || namesSerifFamily(*font);
}

namespace {

bool namesSerifFamily(GfxFont& font) {
    static constexpr std::string_view kSerifFamilies[] = {
        "serif",   "times",      "georgia",  "baskerville", "garamond", "cambria",    "palatino", "bookantiqua",
        "bookman", "bodoni",     "caslon",   "constantia",  "minion",   "didot",      "goudy",    "plantin",
        "sabon",   "cheltenham", "perpetua", "charter",     "utopia",   "schoolbook",
    };
    std::string names;
    const auto add = [&names](std::string_view name) {
        for (const char c : name) {
            if (std::isalpha(static_cast<unsigned char>(c))) names += static_cast<char>(std::tolower(c));
        }
        names += ' ';
    };
    if (const GooString* family = font.getFamily()) add(family->toStr());
    if (font.getName()) add(*font.getName());
    // A sans serif face names serifs too.
    if (names.find("sans") != std::string::npos) return false;
    return std::ranges::any_of(kSerifFamilies,
                               [&names](std::string_view word) { return names.find(word) != std::string::npos; });
}

}  // namespace

std::string woxIPSFontSetup::parseFontname(GfxFont* font, const char* name, bool* bold, bool* italic) {
    return woxSplashOutputDev::parseFontname(font, name, bold, italic);
}
