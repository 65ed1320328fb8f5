#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "deplibs/wox/libafp/Neutral/Resource.h"

namespace wox {

/// A font as the text of a page asks for it. It writes nothing; the environment group maps it to a local id.
class ResFont : public Resource {
public:
    enum class Weight { Normal = 0, Light = 1, Bold = 2 };
    enum class Type { NameOnly = 0, CodedFont = 1, Outline = 2, Type1Outline = 3, CIDKeyedOutline = 4 };
    enum class TranslationEncoding { None = 0, EBCDIC = 1 };

    ResFont(const char* name, const char* codedFontName, const char* characterSetName, const char* codePageName,
            float size, Weight weight, bool italic, int16_t characterRotation);
    ResFont(const char* name, float size, Weight weight, bool italic, int16_t characterRotation);

    /// The font's own name, which is not the resource's.
    void setName(const char* name) { store(fontName_, name); }
    const char* getName() const { return fontName_.get(); }
    void setCodedFontName(const char* name) { store(codedFontName_, name); }
    const char* getCodedFontName() const { return codedFontName_.get(); }
    void setCharacterSetName(const char* name) { store(characterSetName_, name); }
    const char* getCharacterSetName() const { return characterSetName_.get(); }
    void setCodePageName(const char* name) { store(codePageName_, name); }
    const char* getCodePageName() const { return codePageName_.get(); }
    /// The code page that the configuration names.
    void setINICodePageName(const char* name) { store(iniCodePageName_, name); }
    const char* getINICodePageName() const { return iniCodePageName_.get(); }

    void setSize(float value) {
        _ao_logDebugInfoVA("wox::ResFont::setSize( %f )", value);
        size_ = value;
    }
    float getSize() const { return size_; }
    void setWeight(Weight value) {
        _ao_logDebugInfoVA("wox::ResFont::setWeight( %d )", static_cast<int>(value));
        weight_ = value;
    }
    Weight getWeight() const { return weight_; }
    void setItalic(bool value) {
        _ao_logDebugInfoVA("wox::ResFont::setItalic( %d )", value);
        italic_ = value;
    }
    bool getItalic() const { return italic_; }
    void setType(Type value) {
        _ao_logDebugInfoVA("wox::ResFont::setType( %d )", static_cast<int>(value));
        type_ = value;
    }
    Type getType() const { return type_; }
    void setCharacterRotation(int16_t value) {
        _ao_logDebugInfoVA("wox::ResFont::setCharacterRotation( %d )", value);
        characterRotation_ = value;
    }
    int16_t getCharacterRotation() const { return characterRotation_; }
    void setTranslationEncoding(TranslationEncoding value) { encoding_ = value; }
    TranslationEncoding getTranslationEncoding() const { return encoding_; }

    /// A TrueType or OpenType font of an object container, which the page maps by a Map Data Resource of these
    /// triplets, all but the local id, as the input had them. Its text is written in the encoding that they name.
    void setDataObjectTriplets(std::string triplets) { dataObjectTriplets_ = std::move(triplets); }
    const std::string& getDataObjectTriplets() const { return dataObjectTriplets_; }
    bool isDataObject() const { return !dataObjectTriplets_.empty(); }

    int initialize() override { return Container::initialize(); }
    int finalize() override;

private:
    static void store(woxNullableText& member, const char* name);

    woxNullableText fontName_, codedFontName_, characterSetName_, codePageName_, iniCodePageName_;
    float size_;
    Weight weight_;
    bool italic_;
    int16_t characterRotation_;
    Type type_ = Type::NameOnly;
    TranslationEncoding encoding_ = TranslationEncoding::EBCDIC;
    std::string dataObjectTriplets_;
};

}  // namespace wox
