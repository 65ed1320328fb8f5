#include "core/DataStructures/Fonts/Model/GlyphCollection.h"

#include <utility>

#include "core/Base/woxUtils.h"

namespace de::tarn::ips {
namespace {

void setDetails(GlyphMetrics& metrics, ORIENTATION orientation, const _GlyphMetricsDetails* details) {
    if (!details) return;
    metrics.setWidth(orientation, details->width);
    metrics.setAscender(orientation, details->ascender);
    metrics.setDescender(orientation, details->descender);
    metrics.setASpace(orientation, details->aSpace);
    metrics.setBSpace(orientation, details->bSpace);
    metrics.setCSpace(orientation, details->cSpace);
    metrics.setBaselineOffset(orientation, details->baselineOffset);
}

}  // namespace

void GlyphCollection::addGlyph(std::unique_ptr<Glyph> glyph) {
    if (glyph) glyphs_.push_back(std::move(glyph));
}

void GlyphCollection::addGlyph(const char* name, const char* postScriptName, uint16_t width, uint16_t height,
                               woxByteSpan rasterData, const _GlyphMetricsDetails* details0,
                               const _GlyphMetricsDetails* details90, const _GlyphMetricsDetails* details180,
                               const _GlyphMetricsDetails* details270) {
    if (!name) return;

    auto definition = std::make_unique<RasterGlyphDefinition>();
    definition->setWidth(width);
    definition->setHeight(height);
    definition->setRasterData(rasterData);

    auto metrics = std::make_unique<GlyphMetrics>();
    setDetails(*metrics, ORIENTATION::Deg0, details0);
    setDetails(*metrics, ORIENTATION::Deg90, details90);
    setDetails(*metrics, ORIENTATION::Deg180, details180);
    setDetails(*metrics, ORIENTATION::Deg270, details270);

    auto glyph = std::make_unique<Glyph>();
    glyph->setName(name);
    glyph->setPostScriptName(postScriptName);
    glyph->setGlyphDefinition(std::move(definition));
    glyph->setGlyphMetrics(std::move(metrics));
    addGlyph(std::move(glyph));
}

FileGlyphCollection::~FileGlyphCollection() {
    if (!deleteFile_) return;
    if (fileName_) woxUtils::deleteFile(fileName_.get());
    if (flateFileName_) woxUtils::deleteFile(flateFileName_.get());
}

}  // namespace de::tarn::ips
