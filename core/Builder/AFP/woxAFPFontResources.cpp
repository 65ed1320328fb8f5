#include "core/Builder/AFP/woxAFPFontResources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Fonts/woxPhysicalFontFile.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"
#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"
#include "deplibs/wox/libafp/Text/TextItems.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPOutputRepresentations.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

using ResType = wox::afp::ResourceGroup::ResType;

// The code page use flags of a Type 3 font written as an AFP code page (FOCA: variable space enabled).
constexpr uint8_t kVariableSpaceEnabled = 0x08;

/// Whether a text of the output was written in the font, at any size.
bool hasOutputFont(const woxAFPFont& font) {
    return std::ranges::any_of(font.getPhysicalFileNameList(),
                               [](const auto& entry) { return !entry->outputFonts.empty(); });
}

bool isOutlineName(const char* name) {
    return name && std::strlen(name) > 1 && (name[1] == 'Z' || name[1] == 'z');
}

/// Whether the font is of outlines, by its kind or by the naming of outline fonts.
bool scales(const woxAFPFont& font) {
    return font.isOutlineFont() || isOutlineName(font.getCodedFontName()) || isOutlineName(font.getCharacterSetName());
}

/// How the output maps an outline font: by the pattern technology of its glyphs where that is known, else as an
/// outline of no particular kind. Either way the map gives its size, which an outline font has no other way to tell.
std::optional<wox::ResFont::Type> outlineTypeOf(woxAFPFont& font) {
    if (!scales(font)) return std::nullopt;
    // A coded font names its glyphs: they are its character set's.
    for (const woxAFPFont* glyphs : {&font, font.getCharacterSetFont()}) {
        const auto* ips =
            glyphs ? dynamic_cast<const woxIPSFontRepresentation*>(glyphs->getIPFontRepresentation()) : nullptr;
        if (!ips) continue;
        if (ips->getPatTechId() == woxPatternTechnology::CIDKeyed) return wox::ResFont::Type::CIDKeyedOutline;
        if (ips->getPatTechId() == woxPatternTechnology::Type1) return wox::ResFont::Type::Type1Outline;
    }
    return wox::ResFont::Type::Outline;
}

/// A font that names no AFP resource, the stand-in for a TrueType font that the output does not carry, would be named
/// after its typeface, style and size as a raster character set. Libraries hold such a font at a few sizes only, which
/// the font mapping names: at any other size the outline character set of its typeface and style stands in, in the
/// configured code page, and the map gives its size. Nothing where the raster name is held.
void nameUnheldRasterSize(wox::ResFont& font, const char* codePageName) {
    if (font.getCodedFontName() || font.getCharacterSetName() || font.getCodePageName() || font.isDataObject()) return;
    const woxMappingDef& mapping = theMappingDef();
    if (!mapping.isOpen()) return;
    const woxNullableText raster = wox::afp::ActiveEnvironmentGroup::buildCharacterSetName(
        font.getName(), font.getSize(), font.getWeight() == wox::ResFont::Weight::Bold, font.getItalic());
    if (!raster || mapping.getCharSet(raster.get(), false)) return;
    // The typeface and the style stand third and fourth in both namings.
    const std::string_view name = raster.view();
    std::string outline = std::string("CZ").append(name.substr(2, 2)).append("00");
    if (!mapping.getCharSet(outline.c_str(), false)) outline = std::string("CZH").append(1, name[3]).append("00");
    font.setCharacterSetName(outline.c_str());
    font.setCodePageName(codePageName);
    font.setType(wox::ResFont::Type::Outline);
}

}  // namespace

float woxAFPFontResources::pointSizeOf(const woxAFPFont& font) {
    const int height = font.getHeight();
    if (height == -1) return 10;
    return static_cast<float>(height == 0 ? 1 : height) / 10;
}

woxCodePage* woxAFPFontResources::ownCodePageOfType3(woxAFPFont& font) {
    const woxFontRepresentation* representation = font.getIPFontRepresentation();
    return representation && representation->getType() == WOX_RT_TYPE3 ? font.getMappedCodePage() : nullptr;
}

std::string woxAFPFontResources::type3CodePoints(const woxCodePage& codePage, woxByteSpan codes) {
    std::string codePoints(asText(codes));
    codePage.mapDataToEbcdic(asBytes(codePoints), reinterpret_cast<uint8_t*>(codePoints.data()));
    return codePoints;
}

tagWOX_PHYSICAL_FONT_FILE_NAME* woxAFPFontResources::physicalEntryOf(const woxAFPFont& font) {
    if (auto* entry = font.getPhysicalFileName(static_cast<float>(font.getHeight()))) return entry;
    const auto& entries = font.getPhysicalFileNameList();
    const auto unsized = std::ranges::find_if(entries, [](const auto& entry) { return entry->size < 0; });
    if (unsized != entries.end()) return unsized->get();
    if (!scales(font)) return nullptr;
    if (auto* entry = font.getPhysicalFileName(0)) return entry;
    return entries.empty() ? nullptr : entries.front().get();
}

wox::Ref<wox::ResFont>* woxAFPFontResources::outputFontIn(tagWOX_PHYSICAL_FONT_FILE_NAME& entry,
                                                          const char* codePageName, bool italicFace) {
    const woxNullableText name(codePageName);
    for (auto& made : entry.outputFonts) {
        if (made.codePageName == name && made.italicFace == italicFace) return &made.font;
    }
    return nullptr;
}

woxAFPFontResources::woxAFPFontResources(woxAFPPageContext& context, woxAFPResourceGroup& resources)
    : context_(context), resources_(resources), ini_(context.ini), log_(context.log) {}

wox::ResFont* woxAFPFontResources::carriedDataObjectFont(woxAFPFont& font, const woxMappedRes* mapping) {
    const woxMapCodedFont* mapped = mapping ? mapping->getMapCodedFont() : nullptr;
    if (!mapped || mapped->getDataObjectTriplets().empty()) return nullptr;
    // The interchange sets have no object containers.
    if (context_.complianceLevel != woxAFPPageContext::ComplianceLevel::ModcaP) return nullptr;
    const auto* container = dynamic_cast<const woxResObjectContainer*>(font.getFontData());
    if (!container || container->getBeginTriplets().empty() ||
        resources_.addInputContainerToResourceGroup(container, container->getName(), true) < 0) {
        return nullptr;
    }
    wox::Ref<wox::ResFont>& made = dataObjectFonts_[mapped->getDataObjectTriplets()];
    if (!made) {
        const auto weight = font.isBold() ? wox::ResFont::Weight::Bold : wox::ResFont::Weight::Normal;
        made = wox::make<wox::ResFont>(font.getFontTypeFaceName(), pointSizeOf(font), weight, font.isItalic(),
                                       static_cast<int16_t>(font.getCharRotation()));
        made->setDataObjectTriplets(mapped->getDataObjectTriplets());
    }
    return made.get();
}

void woxAFPFontResources::useCodePageOfMapping(woxAFPFont& font, const woxMappedRes* mapping) {
    if (font.isType3() || !mapping || !mapping->getMappedCodePage() || isNullOrEmpty(mapping->getCodePageName())) {
        return;
    }
    font.setCodePageName(mapping->getCodePageName());
    font.setMappedCodePage(mapping->getMappedCodePage());
}

wox::ResFont* woxAFPFontResources::getAFPResFont(woxAFPFont* font) {
    tagWOX_PHYSICAL_FONT_FILE_NAME* entry = font ? physicalEntryOf(*font) : nullptr;
    return entry ? getAFPResFont(font, entry) : nullptr;
}

wox::ResFont* woxAFPFontResources::getAFPResFont(woxAFPFont* font, tagWOX_PHYSICAL_FONT_FILE_NAME* entry) {
    if (!font || !entry) return nullptr;
    const float size = pointSizeOf(*font);
    wox::Ref<wox::ResFont>* made = outputFontIn(*entry, font->getCodePageName());
    if (!made) {
        const auto weight = font->isBold()    ? wox::ResFont::Weight::Bold
                            : font->isLight() ? wox::ResFont::Weight::Light
                                              : wox::ResFont::Weight::Normal;
        const char* name =
            !isNullOrEmpty(font->getAfpFontName()) ? font->getAfpFontName() : font->getFontTypeFaceName();
        woxFontRepresentation* representation = font->getIPFontRepresentation();
        std::string characterSet = orEmpty(font->getCharacterSetName());
        if (representation && representation->getType() == WOX_RT_TYPE3)
            characterSet = orEmpty(representation->getUniqueId());
        made = &entry->outputFonts
                    .emplace_back(tagWOX_PHYSICAL_FONT_FILE_NAME::OutputFont{
                        font->getCodePageName(),
                        wox::make<wox::ResFont>(name, font->getCodedFontName(),
                                                characterSet.empty() ? nullptr : characterSet.c_str(),
                                                font->getCodePageName(), size, weight, font->isItalic(),
                                                static_cast<int16_t>(font->getCharRotation()))})
                    .font;
    }
    wox::ResFont* out = made->get();
    out->setINICodePageName(ini_.getDefaultAFPCodePage());
    out->setSize(size);
    // An interchange set keeps the raster name: only full MO:DCA output is widened to an outline font here.
    if (context_.complianceLevel == woxAFPPageContext::ComplianceLevel::ModcaP)
        nameUnheldRasterSize(*out, out->getINICodePageName());
    if (font->isCharSetFound() || font->isCodedFontFound()) addFontFiles(*font);
    if (const std::optional<wox::ResFont::Type> outline = outlineTypeOf(*font)) out->setType(*outline);
    out->setSize(size);
    return out;
}

wox::ResFont* woxAFPFontResources::getAFPResFont(woxAFPFont* font, const woxTextObject& run) {
    tagWOX_PHYSICAL_FONT_FILE_NAME* entry = font ? physicalEntryOf(*font) : nullptr;
    wox::ResFont* upright = entry ? getAFPResFont(font, entry) : nullptr;
    if (!upright || run.slantOfGlyphs() == 0) return upright;
    return italicFaceOf(*font, *entry, *upright);
}

wox::ResFont* woxAFPFontResources::italicFaceOf(woxAFPFont& font, tagWOX_PHYSICAL_FONT_FILE_NAME& entry,
                                                const wox::ResFont& upright) {
    wox::Ref<wox::ResFont>* made = outputFontIn(entry, font.getCodePageName(), true);
    if (!made) {
        const std::optional<woxAFPFaceNames> face =
            woxGlobalDSPool::getSingleton()->getFileFontMapper()->italicAFPFaceOf(font);
        // The page asked the same: a run that has no italic face is drawn as an image and never comes here.
        if (!face) return nullptr;
        // The run's codes stay those of its code page: only the glyphs change.
        const auto orNull = [](const std::string& name) { return name.empty() ? nullptr : name.c_str(); };
        made =
            &entry.outputFonts
                 .emplace_back(tagWOX_PHYSICAL_FONT_FILE_NAME::OutputFont{
                     font.getCodePageName(),
                     wox::make<wox::ResFont>(upright.getName(), orNull(face->codedFontName),
                                             orNull(face->characterSetName), font.getCodePageName(), upright.getSize(),
                                             upright.getWeight(), true, upright.getCharacterRotation()),
                     true})
                 .font;
    }
    wox::ResFont* italic = made->get();
    italic->setINICodePageName(ini_.getDefaultAFPCodePage());
    italic->setType(upright.getType());
    italic->setSize(upright.getSize());
    return italic;
}

void woxAFPFontResources::addFontFiles(woxAFPFont& font) {
    const tagWOX_PHYSICAL_FONT_FILE_NAME* entry = physicalEntryOf(font);
    if (!entry) return;
    // The file of the run's code page, which need not be the entry's.
    woxCodePage* codePage = font.getMappedCodePage();
    const char* codePageFile =
        !codePage || codePage == entry->codePage ? entry->codePagePhysicalName.get() : codePage->getPhysicalName();
    struct File {
        const char* name;
        const char* path;
        ResType type;
        const char* kind;
    };
    const File files[] = {
        {font.getCodedFontName(), entry->codedFontPhysicalName.get(), ResType::CodedFont, "coded font"},
        {font.getCharacterSetName(), entry->characterSetPhysicalName.get(), ResType::CharacterSet, "character set"},
        {font.getCodePageName(), codePageFile, ResType::CodePage, "code page"},
    };
    for (const File& file : files) {
        if (isNullOrEmpty(file.name) || isNullOrEmpty(file.path)) continue;
        // A font that is only named has no file of its own: the printer takes it from its library. Runs ask for
        // their fonts again and again, so each path is looked at once.
        auto known = fontFileCopyable_.find(std::string_view(file.path));
        if (known == fontFileCopyable_.end())
            known = fontFileCopyable_.emplace(file.path, resources_.isCopyableFile(file.path)).first;
        if (!known->second) continue;
        if (!resources_.open()) return;
        if (resources_.hasResource(file.name, static_cast<int>(file.type))) continue;
        const std::string what =
            std::string(file.kind) + " (" + file.name + ") resource at woxAFPVisitor::writeTextObject";
        const std::string fileFailure = "Unable to allocate file object for " + what;
        const std::string resourceFailure = "Unable to allocate " + what;
        resources_.addFileResource(file.name, static_cast<int>(file.type), file.path, fileFailure.c_str(),
                                   resourceFailure.c_str());
    }
}

void woxAFPFontResources::addGlobalFonts() {
    addGlobalType3Fonts();
}

void woxAFPFontResources::addGlobalType3Fonts() {
    woxGlobalRes* registry = woxGlobalDSPool::getSingleton()->getGlobalRes();
    if (!registry) return;
    woxResList* fonts = registry->getResourceList(woxRes::ResType::Font, woxResLocation::Inline, "888");
    if (!fonts) return;
    woxFontConverter fontConverter;
    woxCodePageConverter codePageConverter;
    for (woxConverter* converter : std::initializer_list<woxConverter*>{&fontConverter, &codePageConverter}) {
        converter->setQuiet(ini_.isQuiet());
        converter->setLogStream(&log_);
    }
    for (woxRes* resource : *fonts) {
        auto* font = dynamic_cast<woxAFPFont*>(resource);
        woxCodePage* codePage = font ? ownCodePageOfType3(*font) : nullptr;
        if (!codePage) continue;
        woxFontRepresentation* representation = font->getIPFontRepresentation();
        // A font whose text was drawn into images, or never shown, is named by nothing that is written.
        if (!hasOutputFont(*font)) continue;

        try {
            addType3Font(*representation, *codePage, fontConverter, codePageConverter);
        } catch (woxException* caught) {
            // Told where it arose; the fonts after it are written all the same.
            std::unique_ptr<woxException> failed(caught);
        }
    }
}

void woxAFPFontResources::addType3Font(woxFontRepresentation& representation, woxCodePage& codePage,
                                       woxFontConverter& fonts, woxCodePageConverter& codePages) {
    codePage.setUseFlags(kVariableSpaceEnabled);
    if (representation.isUniform8CharGlyphName()) {
        codePage.setForceUseFlags(true);
    } else {
        fillValidGCGID(&representation, &codePage);
    }
    const char* characterSetName = representation.getUniqueId() ? representation.getUniqueId() : "(null)";
    if (!resources_.hasResource(characterSetName, static_cast<int>(ResType::CharacterSet))) {
        const std::unique_ptr<woxRepresentation> built = fonts.convert(&representation, WOX_RT_AFP_CHARSET);
        if (auto* converted = dynamic_cast<woxAFPCSRepresentation*>(built.get())) {
            const wox::Ref<wox::afp::ResCharacterSet> characterSet = converted->getResCharacterSet();
            converted->setResCharacterSetToNULL();
            resources_.addBuiltResource(characterSet, static_cast<int>(ResType::CharacterSet));
        }
    }
    const char* codePageName = codePage.getCodePageName() ? codePage.getCodePageName() : "(null)";
    if (!resources_.hasResource(codePageName, static_cast<int>(ResType::CodePage))) {
        const std::unique_ptr<woxRepresentation> built = codePages.convert(&codePage, WOX_RT_AFP_CODEPAGE);
        if (auto* converted = dynamic_cast<woxAFPCPRepresentation*>(built.get())) {
            const wox::Ref<wox::afp::ResCodePage> page = converted->getResCodePage();
            converted->setResCodePageToNULL();
            resources_.addBuiltResource(page, static_cast<int>(ResType::CodePage));
        }
    }
}

void woxAFPFontResources::fillValidGCGID(woxFontRepresentation* representation, woxCodePage* codePage) {
    if (!representation || representation->getType() != WOX_RT_TYPE3 || !codePage) return;
    const woxFontMetrics* metrics = representation->getFontMetrics();
    if (!metrics) return;
    const woxFontMetrics::CharMetricsArray& characters = metrics->getCharMetricsArr();
    int named = 0;
    for (size_t index = 0; index < characters.size(); ++index) {
        if (!characters[index]) continue;
        const std::string name = formatText("ZULID%03d", named++);
        characters[index]->setAliasId(name.c_str());
        const auto code = static_cast<uint8_t>(representation->getFirstUsedChar() + static_cast<int>(index));
        const auto codePoint = static_cast<uint8_t>(type3CodePoints(*codePage, woxByteSpan(&code, 1)).front());
        codePage->setDifferentName(codePoint, name.c_str());
    }
}
