#include "tests/support/AfpFontBuilder.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"

namespace test {
namespace {

std::string zeros(size_t count) {
    return std::string(count, '\0');
}

bool isRaster(const AfpFontBuilder& font) {
    return font.technology == woxPatternTechnology::Raster;
}

int largest(const AfpFontBuilder& font, auto property) {
    int result = 1;
    for (const FontCharacter& character : font.characters) result = std::max(result, std::invoke(property, character));
    return result;
}

std::string alignedBitmap(const FontCharacter& character, int alignment) {
    const std::string bitmap = character.bitmap();
    return bitmap + zeros((alignment - bitmap.size() % alignment) % alignment);
}

std::string fieldsOf(FieldId id, std::string_view data, size_t fieldSize) {
    std::string fields;
    for (size_t start = 0; start < data.size(); start += fieldSize) fields += field(id, data.substr(start, fieldSize));
    return fields;
}

}  // namespace

std::string FontCharacter::bitmap() const {
    std::string bytes;
    for (const std::string& row : picture) {
        std::string bits = zeros((row.size() + 7) / 8);
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#') bits[x / 8] |= static_cast<char>(0x80 >> x % 8);
        }
        bytes += bits;
    }
    return bytes;
}

AfpFontBuilder AfpFontBuilder::raster(std::string name, std::vector<FontCharacter> characters) {
    return {std::move(name), std::move(characters)};
}

AfpFontBuilder AfpFontBuilder::rasterLetters(std::string name, std::string_view letters, int (*advance)(char),
                                             int space) {
    std::vector<FontCharacter> characters = {{"SP010000", space, {"."}}};
    std::string seen;
    for (const char letter : letters) {
        const bool lower = letter >= 'a' && letter <= 'z';
        if (!(lower || (letter >= 'A' && letter <= 'Z')) || seen.find(letter) != std::string::npos) continue;
        seen += letter;
        // The ids of the small letters end in 01, those of the capitals in 02.
        const char capital = lower ? static_cast<char>(letter - 'a' + 'A') : letter;
        const int width = advance(letter);
        characters.push_back({std::string("L") + capital + (lower ? "010000" : "020000"),
                              width,
                              {std::string(static_cast<size_t>(std::max(1, width - 2)), '#')}});
    }
    return raster(std::move(name), std::move(characters));
}

AfpFontBuilder AfpFontBuilder::type1(std::string name, std::vector<FontCharacter> characters, std::string_view pfb) {
    return {name, std::move(characters), woxPatternTechnology::Type1, {outlineObject(name, pfb)}};
}

AfpFontBuilder AfpFontBuilder::cidKeyed(std::string name, std::vector<FontCharacter> characters,
                                        std::vector<std::string> objects) {
    return {std::move(name), std::move(characters), woxPatternTechnology::CIDKeyed, std::move(objects)};
}

std::string AfpFontBuilder::outlineObject(std::string_view identifier, std::string_view data,
                                          std::string_view descriptor) {
    std::string object = u32(0) + u16(identifier.size() + 2).append(identifier);
    if (!descriptor.empty()) object += u16(descriptor.size() + 2).append(descriptor);
    object += data;
    return u32(object.size() + 4) + object;
}

std::string AfpFontBuilder::buildWith(std::string_view patternFields) const {
    std::string fields = field(FieldId::FontDescriptor, descriptor()) + field(FieldId::FontControl, control());
    if (isRaster(*this)) fields += field(FieldId::FontPatternsMap, patternsMap());
    fields += field(FieldId::FontOrientation, orientations()) + field(FieldId::FontPosition, positions());
    for (size_t i = 0; i < rotations.size(); ++i) fields += field(FieldId::FontIndex, index());
    if (!isRaster(*this)) fields += fieldsOf(FieldId::FontNameMap, nameMap(), patternFieldSize);
    return enclosed(FieldId::BeginFont, name, fields.append(patternFields));
}

std::string AfpFontBuilder::descriptor() const {
    std::string padded = typeface;
    padded.resize(32, ' ');
    const std::string sizes = u16(decipoints) + u16(decipoints) + u16(decipoints);
    return ebcdic(padded) + u8(weightClass) + u8(5) + sizes + sizes + zeros(18) + u16(designFlags) + zeros(10) +
           u16(0) + u16(fgid);
}

std::string AfpFontBuilder::control() const {
    const std::string start = u8(1) + u8(static_cast<int>(technology)) + zeros(2);
    if (!isRaster(*this)) {
        return start + hex("02 02") + u16(1000) + u16(1000) + zeros(4) + u8(26) + u8(28) + zeros(4) + u8(22) +
               zeros(14) + u8(12) + u32(nameMap().size()) + u16(characters.size());
    }
    const std::string units = zeros(2) + u16(10 * resolution) + u16(10 * resolution);
    const std::string box =
        u16(largest(*this, &FontCharacter::width) - 1) + u16(largest(*this, &FontCharacter::height) - 1);
    return start + units + box + u8(26) + u8(28) + u8(std::countr_zero<unsigned>(alignment)) +
           u24(rasterData().size()) + u8(22) + u8(8) + units + zeros(14);
}

std::string AfpFontBuilder::patternsMap() const {
    std::string groups;
    size_t offset = 0;
    for (const FontCharacter& character : characters) {
        groups += u16(character.width() - 1) + u16(character.height() - 1) + u32(offset / alignment);
        offset += alignedBitmap(character, alignment).size();
    }
    return groups;
}

std::string AfpFontBuilder::orientations() const {
    std::string groups;
    for (const int degrees : rotations) {
        groups += zeros(2) + u16(degrees << 7) + zeros(2) + u16(largest(*this, &FontCharacter::increment)) +
                  u16(spaceIncrement) + zeros(14) + u16(1);
    }
    return groups;
}

std::string AfpFontBuilder::positions() const {
    const int height = isRaster(*this) ? largest(*this, &FontCharacter::height) : 750;
    std::string groups;
    for (size_t i = 0; i < rotations.size(); ++i) {
        groups += zeros(2) + u16(height / 2) + u16(height) + u16(height) + u16(height / 3) + zeros(7) + u16(1) +
                  zeros(1) + u16(2);
    }
    return groups;
}

std::string AfpFontBuilder::index() const {
    std::string groups;
    int pattern = 0;
    for (const FontCharacter& character : characters) {
        groups += test::name(character.gcgid) + u16(character.increment) + u16(character.height()) + zeros(4) +
                  u16(pattern++) + u16(1) + u16(character.width()) + u16(character.increment - character.width() - 1) +
                  zeros(2) + u16(character.height());
    }
    return groups;
}

std::string AfpFontBuilder::nameMap() const {
    std::string groups = hex("02 03");
    std::string names;
    for (const FontCharacter& character : characters) {
        groups += test::name(character.gcgid) + u32(2 + 12 * characters.size() + names.size());
        names += u8(character.psName.size() + 1) + character.psName;
    }
    return groups + names;
}

std::string AfpFontBuilder::rasterData() const {
    std::string data;
    for (const FontCharacter& character : characters) data += alignedBitmap(character, alignment);
    return data;
}

std::string AfpFontBuilder::patternFields() const {
    if (isRaster(*this)) return fieldsOf(FieldId::FontPatterns, rasterData(), patternFieldSize);
    std::string fields;
    for (const std::string& object : objects) fields += fieldsOf(FieldId::FontPatterns, object, patternFieldSize);
    return fields;
}

}  // namespace test
