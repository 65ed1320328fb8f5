#pragma once

#include <cstddef>
#include <optional>

#include "deplibs/wox/libafp/Text/ControlSequences.h"
#include "deplibs/wox/libafp/Text/TextItems.h"

namespace wox::afp {

class PresentationTextData;
class PresentationTextDescriptor;
class StructuredField;

/// Turns texts and rules into control sequences, packed into fields of bounded size. It emits a setting only when
/// it changes, and repeats the settings in force at the head of each new field.
///
/// In the interchange sets every value is checked (`TextCompliance`) and the findings are left with the item. An
/// item that raises an error leaves no trace. Add the items, then write once.
class PresentationText : public Writable {
public:
    enum class ColorSfiType : int {};

    /// The descriptor, which may be null, gives the units for the checks.
    explicit PresentationText(const PresentationTextDescriptor* descriptor);

    // Each answers 0, -1 for null, or -2 when there are no bytes to present.
    int addText(wox::Text* text);
    int addLine(wox::Line* line);
    /// Takes the data of a No Operation field as a comment.
    int addNoOperation(const StructuredField* comment);
    /// Adds characters to those of the text added last, so that the printer sets them after its last one in the same
    /// font and settings. Refused, with false, when anything was added since or they do not fit.
    bool appendToLastText(woxByteSpan characters);

    bool isNewColor(Drawable::ColorSpace space, unsigned long color) const;
    void setColorSfiType(ColorSfiType value) { colorSfiType_ = value; }
    ColorSfiType getColorSfiType() const { return colorSfiType_; }
    /// Forgets the settings in force and the open field.
    void initInstance();

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    /// Sequences that stay in force. Null where there is none.
    struct Settings {
        Ref<STOControlSequence> orientation;
        Ref<ControlSequence> color;
        Ref<SCFLControlSequence> font;
        Ref<SVIControlSequence> variableSpace;
        Ref<SIAControlSequence> spacing;
        Ref<USCControlSequence> underscore;
        Ref<OVSControlSequence> overstrike;

        void takeOver(const Settings& newer);
    };
    class Item;

    /// Whether a new field had to be opened for so many bytes.
    bool makeRoom(size_t length);
    void openField();
    /// Cuts the data into sequences. Only data too long for any one field go on in another.
    template <typename MakeSequence>
    void addPieces(woxByteSpan data, MakeSequence makeSequence, size_t longest = DataControlSequence::kLongestData);
    void commit(Item& item, Drawable& source, size_t dataLength, bool isRule);

    float scale_;
    ColorSfiType colorSfiType_{};
    Settings inForce_;
    std::optional<int16_t> baseline_;
    Drawable::ColorSpace colorSpace_ = Drawable::ColorSpace::None;
    unsigned long color_ = 0;
    Children fields_;
    Ref<PresentationTextData> pmPresentationTextData;
    /// The characters of the text added last, while nothing has followed them.
    Ref<TRNControlSequence> lastCharacters_;
};

}  // namespace wox::afp
