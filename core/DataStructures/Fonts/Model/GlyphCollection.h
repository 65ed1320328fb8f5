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
    /// Whether the file is a temporary one, which goes with the collection, as its Flate file does.
    bool isDeleteFile() const { return deleteFile_; }
    void setDeleteFile(bool deleteFile) { deleteFile_ = deleteFile; }
    /// A file of zlib data that inflate to exactly the program's file, as the input stored the program, so that an
    /// output that compresses the program the same way can copy them instead; null where there is none.
    const char* getFlateFilename() const { return flateFileName_.get(); }
    void setFlateFilename(const char* path) { flateFileName_ = path; }

private:
    woxNullableText fileName_;
    woxNullableText flateFileName_;
    bool deleteFile_ = false;
};

}  // namespace de::tarn::ips
