#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

/// Builds AFP character sets for tests:
///
///     AfpFontBuilder::raster("C0TEST00", {{"LA020000", 12, {".#.", "###", "#.#"}}}).build()
namespace test {

struct FontCharacter {
    std::string gcgid;
    int increment = 0;
    /// Of a raster character: rows of '#' and '.'. It stands on the baseline, one unit behind its origin.
    std::vector<std::string> picture = {"."};
    /// Of an outline character.
    std::string psName = {};

    int width() const { return static_cast<int>(picture.front().size()); }
    int height() const { return static_cast<int>(picture.size()); }
    /// The picture in rows of whole bytes.
    std::string bitmap() const;
};

struct AfpFontBuilder {
    /// 10 point, with fixed metrics at 240 pels per inch.
    static AfpFontBuilder raster(std::string name, std::vector<FontCharacter> characters);
    /// The same, of the space and each Latin letter of `letters` once, each a mark as wide as its increment, which
    /// `advance` gives.
    static AfpFontBuilder rasterLetters(std::string name, std::string_view letters, int (*advance)(char), int space);
    /// With relative metrics, around the content of a PFB file.
    static AfpFontBuilder type1(std::string name, std::vector<FontCharacter> characters, std::string_view pfb);
    /// With relative metrics, around results of `outlineObject` that have a descriptor.
    static AfpFontBuilder cidKeyed(std::string name, std::vector<FontCharacter> characters,
                                   std::vector<std::string> objects);

    /// A file with its header. The descriptor comes without its length; a Type 1 character set has none.
    static std::string outlineObject(std::string_view identifier, std::string_view data,
                                     std::string_view descriptor = {});

    /// All fields from Begin Font to End Font.
    std::string build() const { return buildWith(patternFields()); }
    /// The same with other fields in the place of the Font Patterns fields.
    std::string buildWith(std::string_view patternFields) const;

    // The data of single fields, for tests that put together or damage a character set themselves.
    std::string descriptor() const;
    std::string control() const;
    std::string patternsMap() const;
    std::string orientations() const;
    std::string positions() const;
    std::string index() const;
    std::string nameMap() const;
    std::string rasterData() const;
    std::string patternFields() const;

    std::string name;
    std::vector<FontCharacter> characters;
    woxPatternTechnology technology = woxPatternTechnology::Raster;
    std::vector<std::string> objects = {};
    std::string typeface = "TEST SANS";
    int weightClass = 5;
    int designFlags = 0;
    int decipoints = 100;
    int fgid = 2304;
    int resolution = 240;
    int alignment = 1;                 ///< 1, 4 or 8.
    std::vector<int> rotations = {0};  ///< In degrees; all get the same metrics.
    int spaceIncrement = 0;
    size_t patternFieldSize = 8000;
};

}  // namespace test
