#include "core/DataStructures/Resources/woxResourceSource.h"

#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/woxGlobalDSPool.h"
#include "core/Parser/AFPParser/Document/woxOverlayParser.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxNotBuilt.h"

// Every call from the registries into the parsers and the font mappers stands in this file.

woxResParser* woxGlobalRes::getResourceParser(ResType type, const char* name) {
    if (!hasParser(type, name)) return nullptr;

    // Each of these returns the pool's parser.
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    switch (type) {
    case ResType::Overlay: return pool->getOverlayParser();
    case ResType::PageSegment: return pool->getPSEGParser();
    case ResType::Font:
        throwNotBuilt("Reading fonts");  // TODO(font-mapping): isCodedFontName ? getCodedFontParser : getCharSetParser
    case ResType::CodePage: throwNotBuilt("Reading code pages");  // TODO(font-mapping): getCodePageParser()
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

std::unique_ptr<woxTarnFontMetric> woxGlobalQFM::readMetricFile(const char*) {
    throwNotBuilt("Reading font metrics");  // TODO(font-mapping): return woxQFMParser().parse(name)
}

std::unique_ptr<woxRes> woxResourceSource::parse(const char* name, woxRes::ResType type, const char* alias) {
    return woxGlobalRes::parseResource(woxGlobalRes::getResourceParser(type, name), name, alias);
}

void woxResourceSource::expectContainer(IOBObjIdentifier type, const char* extension) {
    woxTripletParser& triplets = *woxGlobalDSPool::getSingleton()->getTripletParser();
    triplets.setIOBObjIdentifier(type);
    triplets.setResExt(extension);
}

bool woxResourceSource::hasCharSetFile(const char*) {
    // TODO(font-mapping): on woxGlobalRes::getCharsetParser(): initialize() unless isPathValidityChecked(); set the
    // name as its resource name and physical name; answer whether getResFile() gives a file.
    throwNotBuilt("Reading fonts");
}

std::optional<int> woxResourceSource::defaultCharSetHeight() {
    throwNotBuilt(
        "Font mapping");  // TODO(font-mapping): the height of woxMappingDef::getCharSet(kDefaultResName, true)
}

bool woxResourceSource::isMappingOpen() {
    return false;  // TODO(font-mapping): the pool's file font mapper's isOpen()
}

void woxResourceSource::fillFromMappingDef(woxAFPFont&, woxMappingSections) {
    throwNotBuilt("Font mapping");  // TODO(font-mapping): the file font mapper's fillFromMappingDef
}

bool woxResourceSource::allowsFontMetric(const char*) {
    throwNotBuilt("Font mapping");  // TODO(font-mapping): woxMappingDef::getProcessFlag(charSetName) == 1
}

void woxResourceSource::recordCharacterSet(woxAFPFont&) {
    // TODO(font-mapping): checkAndAddCharacterSet with the font's character set name, FGID name and nominal vertical
    // size; and if getFontGroup(fgid, false) is null, addFontGroup with its FGID name, typeface name, getStyle(),
    // getFontWeight() and italic flag. Cut each text to its field.
    throwNotBuilt("Font mapping");
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchCodedFont(const char*) {
    // TODO(font-mapping): fetchAfpFont(name) of the file font mapper if it is open, else of the array font mapper.
    throwNotBuilt("Font mapping");
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchCharacterSet(const char*) {
    // TODO(font-mapping): fetchAfpFont(name, nullptr) of the same mapper.
    throwNotBuilt("Font mapping");
}

std::unique_ptr<woxAFPFont> woxResourceSource::fetchFGIDFont(const char*, int, int) {
    // TODO(font-mapping): if it is open, the file font mapper's fetchAfpFont(fgidName, nullptr, size2, size1); without
    // a result, the array font mapper's fetchAfpFont(kDefaultResName, kDefaultResName).
    throwNotBuilt("Font mapping");
}
