#include "core/Parser/PDFParser/woxFreeTypeFaces.h"

woxFreeTypeFaces::~woxFreeTypeFaces() {
    for (const auto& [path, face] : faces_) {
        if (face) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
}

FT_Face woxFreeTypeFaces::faceOf(const std::string& path) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        throw "Unable to Initialize FreeType Library";
    }
    const auto [entry, added] = faces_.try_emplace(path, nullptr);
    if (added && FT_New_Face(library_, path.c_str(), 0, &entry->second) != 0) entry->second = nullptr;
    return entry->second;
}

std::optional<std::vector<std::string>> woxFreeTypeFaces::glyphNames(const char* path,
                                                                     std::span<const unsigned> glyphs) {
    if (!path) return std::nullopt;
    FT_Face face = faceOf(path);
    if (!face || !FT_HAS_GLYPH_NAMES(face)) return std::nullopt;
    std::vector<std::string> names(glyphs.size());
    char name[256];
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (FT_Get_Glyph_Name(face, glyphs[i], name, sizeof name) == 0) names[i] = name;
    }
    return names;
}
