#pragma once

// The glyph names of font files through FreeType: one library instance, and one face for each file, for an input.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class woxFreeTypeFaces {
public:
    woxFreeTypeFaces() = default;
    ~woxFreeTypeFaces();
    woxFreeTypeFaces(const woxFreeTypeFaces&) = delete;
    woxFreeTypeFaces& operator=(const woxFreeTypeFaces&) = delete;

    /// The name of each glyph, empty for one without; nothing when the file does not open or its face has no glyph
    /// names. Throws a plain text when FreeType cannot start.
    std::optional<std::vector<std::string>> glyphNames(const char* path, std::span<const unsigned> glyphs);

private:
    /// Null for a file that does not open.
    FT_Face faceOf(const std::string& path);

    FT_Library library_ = nullptr;
    std::unordered_map<std::string, FT_Face> faces_;
};
