#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataStructures/Fonts/Model/Glyph.h"

namespace de::tarn::ips {

/// The glyphs of a font.
class GlyphCollection {
public:
    virtual ~GlyphCollection() = default;

    void addGlyph(std::unique_ptr<Glyph> glyph);
    /// A raster glyph; nothing without a name. Each of the metrics may be null.
    void addGlyph(const char* name, const char* postScriptName, uint16_t width, uint16_t height, woxByteSpan rasterData,
                  const _GlyphMetricsDetails* details0, const _GlyphMetricsDetails* details90,
                  const _GlyphMetricsDetails* details180, const _GlyphMetricsDetails* details270);
    const std::vector<std::unique_ptr<Glyph>>& getGlyphs() const { return glyphs_; }

private:
    std::vector<std::unique_ptr<Glyph>> glyphs_;
};

/// The glyphs as a font program on disk. Nothing derives from it, so that its type is told by `typeid` alone.
class FileGlyphCollection final : public GlyphCollection {
public:
    ~FileGlyphCollection() override;

    const char* getFilename() const { return fileName_.get(); }
    void setFilename(const char* path) { fileName_ = path; }
    /// Whether the file is a temporary one, which goes with the collection.
    bool isDeleteFile() const { return deleteFile_; }
    void setDeleteFile(bool deleteFile) { deleteFile_ = deleteFile; }

private:
    woxNullableText fileName_;
    bool deleteFile_ = false;
};

}  // namespace de::tarn::ips
