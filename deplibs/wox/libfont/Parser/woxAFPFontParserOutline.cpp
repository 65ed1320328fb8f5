// The Font Patterns fields of an outline character set.

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

struct EntityKind {
    CID_FONT_ENTITY_TYPE type;
    const char* extension;
};

bool describesRearrangedFont(woxByteSpan cmap) {
    const std::string text = lowerCase(asText(cmap.first(cmap.size() - 1)));
    return text.find("beginrearrangedfont") < text.find('\0');
}

EntityKind kindOf(const _afp_fng_result& object) {
    using enum _afp_fng_result::DescriptorType;
    switch (object.descriptorType) {
    case CMap:
        if (describesRearrangedFont(object.data)) return {CID_ENTITY_RAF, ".raf"};
        return {CID_ENTITY_CMAP, ".cmap"};
    case CID: return {CID_ENTITY_CID, ".cid"};
    case PFB: return {CID_ENTITY_PFB, ".pfb"};
    case AFM: return {CID_ENTITY_AFM, ".afm"};
    case FileNameMap: return {CID_ENTITY_DATA, ".dat"};
    default: return {CID_ENTITY_NONE, ""};
    }
}

}  // namespace

void woxAFPFontParser::parseOFData(_afp_fng_result& object) {
    const woxPatternTechnology technology = font_->getPatTechId();
    const bool cidKeyed = technology == woxPatternTechnology::CIDKeyed;
    if (!cidKeyed && technology != woxPatternTechnology::Type1) {
        trace_.line("Invalid Pattern Technology Id: %d", toNumber(technology));
        return;
    }

    object.add(fieldData(), cidKeyed, trace_);
    if (!object.isComplete()) return;
    if (cidKeyed) {
        processCIDData(object);
    } else {
        processPFBData(object);
    }
    object.reset();
}

void woxAFPFontParser::processPFBData(_afp_fng_result& object) {
    if (object.data.empty()) return;
    dumpOutlineObject(".pfb", object.data);
    font_->setData(std::move(object.data));
}

void woxAFPFontParser::processCIDData(_afp_fng_result& object) {
    if (object.data.empty()) return;
    if (!font_->getCIDFontData()) {
        font_->setCIDFontData(std::make_unique<woxAFPCIDFontData>());
        font_->getCIDFontData()->setLogStream(getLogStream());
    }
    const EntityKind kind = kindOf(object);
    dumpOutlineObject(formatText("_%s%s", object.identifier.c_str(), kind.extension), object.data);
    font_->getCIDFontData()->addCIDFontEntity(kind.type, object.identifier.c_str(), std::move(object.data));
}

void woxAFPFontParser::dumpOutlineObject(const std::string& nameEnding, woxByteSpan data) const {
    const char* fontName = font_->getName() ? font_->getName() : font_->getAfpFontName();
    if (fontName && dumps_.wanted) woxFontUtils::writeDumpFile(dumps_, fontName + nameEnding, data);
}
