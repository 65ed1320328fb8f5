#include "core/DataStructures/Resources/woxResourceSource.h"

#include <string>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxArrayFontMapper.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/Parser/AFPParser/Document/woxOverlayParser.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"
#include "core/Parser/AFPParser/Resources/woxQFMParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

// Every call from the registries into the parsers and the font mappers stands in this file.

namespace {

// The widths of the fields of the mapping definition.
constexpr size_t kFGIDLength = 10;
constexpr size_t kLongNameLength = 127;
constexpr size_t kStyleLength = 11;
constexpr size_t kWeightLength = 19;

woxFileFontMapper& fileFontMapper() {
    return *woxGlobalDSPool::getSingleton()->getFileFontMapper();
}

woxArrayFontMapper& arrayFontMapper() {
    return *woxGlobalDSPool::getSingleton()->getArrayFontMapper();
}

}  // namespace

woxResParser* woxGlobalRes::getResourceParser(ResType type, const char* name) {
    if (!hasParser(type, name)) return nullptr;

    // Each of these returns the pool's parser.
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    switch (type) {
    case ResType::Overlay: return pool->getOverlayParser();
    case ResType::PageSegment: return pool->getPSEGParser();
    case ResType::Font:
        if (isCodedFontName(name)) return pool->getCodedFontParser();
        return pool->getCharSetParser();
    case ResType::CodePage: return pool->getCodePageParser();
    case ResType::MediumMap:
    case ResType::FormDef: return pool->getFormDefParser();
    case ResType::GOCA: return pool->getGOCAParser();
    case ResType::ObjectContainer: return pool->getObjectContainerParser();
    default: return nullptr;
    }
}

std::unique_ptr<woxRes> woxGlobalRes::parseResource(woxResParser* parser, const char* name, const char* alias) {
    if (!parser || isNullOrEmpty(name) || hasDirectory(name) || hasDirectory(alias)) return nullptr;
    return parser->parse(name, woxResLocation::External, alias);
}

std::unique_ptr<woxTarnFontMetric> woxGlobalQFM::readMetricFile(const char* name, woxIni& settings) {
    return woxQFMParser(settings).parse(name);
}

std::unique_ptr<woxRes> woxResourceSource::parse(const char* name, woxRes::ResType type, const char* alias) {
    return woxGlobalRes::parseResource(woxGlobalRes::getResourceParser(type, name), name, alias);
}

void woxResourceSource::expectContainer(IOBObjIdentifier type, const char* extension) {
    woxTripletParser& triplets = *woxGlobalDSPool::getSingleton()->getTripletParser();
    triplets.setIOBObjIdentifier(type);
    triplets.setResExt(extension);
}

bool woxResourceSource::hasCharSetFile(const char* name) {
    woxResParser* parser = woxGlobalRes::getCharsetParser();
    if (!parser) return false;
    if (!parser->isPathValidityChecked()) parser->initialize();
    parser->setResName(name);
    parser->setResPhysicalName(name);
    const bool found = static_cast<bool>(parser->getResFile());
    parser->revertToPrevFile();
    return found;
}

std::optional<int> woxResourceSource::defaultCharSetHeight() {
    const FOCA_CHARACTERSET* entry = theMappingDef().getCharSet(kDefaultResName, true);
    return entry ? std::optional<int>(entry->height) : std::nullopt;
}

bool woxResourceSource::isMappingOpen() {
    return fileFontMapper().isOpen();
}

void woxResourceSource::fillFromMappingDef(woxAFPFont& font, woxMappingSections sections) {
    fileFontMapper().fillFromMappingDef(&font, sections);
}

bool woxResourceSource::allowsFontMetric(const char* charSetName) {
    return theMappingDef().getProcessFlag(charSetName) == WOX_MD_CSR_FLAG::Reference;
}

void woxResourceSource::recordCharacterSet(woxAFPFont& font) {
    const auto cut = [](const char* text, size_t width) { return std::string(orEmpty(text)).substr(0, width); };
    woxMappingDef& mapping = theMappingDef();
    const std::string fgid = cut(font.getFGIDName(), kFGIDLength);
    mapping.checkAndAddCharacterSet(
        {cut(font.getCharacterSetName(), kResNameLength), fgid, font.getNominalVerticalSize(), 0, false, false});
    if (!mapping.getFontGroup(fgid.c_str(), false)) {
        mapping.add(tagFOCA_FONTGROUP{fgid, cut(font.getFontTypeFaceName(), kLongNameLength),
                                      cut(font.getStyle(), kStyleLength), cut(font.getFontWeight(), kWeightLength),
                                      font.isItalic()});
    }
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchCodedFont(const char* name) {
    woxFileFontMapper& mapper = fileFontMapper();
    return mapper.isOpen() ? mapper.fetchAfpFont(name) : arrayFontMapper().fetchAfpFont(name);
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchCharacterSet(const char* name) {
    woxFileFontMapper& mapper = fileFontMapper();
    return mapper.isOpen() ? mapper.fetchAfpFont(name, nullptr) : arrayFontMapper().fetchAfpFont(name, nullptr);
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchFGIDFont(const char* fgidName, int size1, int size2) {
    woxFileFontMapper& mapper = fileFontMapper();
    std::unique_ptr<woxAFPFont> font = mapper.isOpen() ? mapper.fetchAfpFont(fgidName, nullptr, size2, size1) : nullptr;
    return font ? std::move(font) : arrayFontMapper().fetchAfpFont(kDefaultResName, kDefaultResName);
}
