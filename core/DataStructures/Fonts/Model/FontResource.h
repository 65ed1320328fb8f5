#pragma once

#include <memory>
#include <utility>

#include "core/DataStructures/Fonts/Model/EncodingCollection.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/GlyphCollection.h"

namespace de::tarn::ips {

/// A font of PDF input, described without regard to any format. Each of its three parts may be absent.
class FontResource {
public:
    FontHeader* getHeader() const { return header_.get(); }
    void setHeader(std::unique_ptr<FontHeader> header) { header_ = std::move(header); }
    GlyphCollection* getGlyphCollection() const { return glyphs_.get(); }
    void setGlyphCollection(std::unique_ptr<GlyphCollection> glyphs) { glyphs_ = std::move(glyphs); }
    EncodingCollection* getEncodingCollection() const { return encodings_.get(); }
    void setEncodingCollection(std::unique_ptr<EncodingCollection> encodings) { encodings_ = std::move(encodings); }

    void addEncodingTableResource(std::unique_ptr<EncodingTableResource> table) {
        if (!table) return;
        if (!encodings_) encodings_ = std::make_unique<EncodingCollection>();
        encodings_->addEncodingTableResource(std::move(table));
    }
    EncodingTableResource* getFirstEncodingTableResource() {
        return encodings_ ? encodings_->getFirstEncodingTableResource() : nullptr;
    }
    EncodingTableResource* getNextEncodingTableResource() {
        return encodings_ ? encodings_->getNextEncodingTableResource() : nullptr;
    }

private:
    std::unique_ptr<FontHeader> header_;
    std::unique_ptr<GlyphCollection> glyphs_;
    std::unique_ptr<EncodingCollection> encodings_;
};

}  // namespace de::tarn::ips
