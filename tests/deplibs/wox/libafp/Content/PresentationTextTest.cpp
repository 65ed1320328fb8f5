#include "deplibs/wox/libafp/Text/PresentationText.h"

#include <gmock/gmock.h>

#include <random>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Graphics/Orders.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Text/TextCompliance.h"
#include "deplibs/wox/libafp/Text/TextFields.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"

namespace wox::afp {
namespace {

using test::hex, test::written;
using Space = Drawable::ColorSpace;

constexpr TextOrientation kUpright{0, 90};

Ref<Text> textAt(int16_t x, int16_t y, const std::string& characters) {
    return make<Text>(characters.data(), characters.size(), Placement{x, y, true, true}, kUpright);
}

std::vector<std::string> chainsOf(PresentationText& text) {
    return test::dataOf(test::walkAfp(written(&text)), FieldId::PresentationTextData);
}

/// What a printer would know when it meets a text or a rule.
struct Mark {
    int x = 0, y = 0;
    std::string orientation, color, content;

    bool operator==(const Mark&) const = default;
};

std::vector<Mark> interpret(const std::vector<std::string>& chains) {
    std::vector<Mark> marks;
    Mark state;
    for (const std::string& chain : chains) {
        for (size_t at = 2; at < chain.size(); at += static_cast<uint8_t>(chain[at])) {
            const std::string data = chain.substr(at + 2, static_cast<uint8_t>(chain[at]) - 2);
            const int value = readBigEndian<int16_t>(asBytes(data), 0).value_or(0);
            switch (static_cast<uint8_t>(chain[at + 1])) {
            case 0xC7: state.x = value; break;
            case 0xD3: state.y = value; break;
            case 0xD5: state.y += value; break;
            case 0xF7: state.orientation = data; break;
            case 0x75: state.color = data; break;
            case 0x81: state.color = data.substr(10); break;
            case 0xDB:
            case 0xE5: marks.emplace_back(state).content = data; break;
            }
        }
    }
    return marks;
}

TEST(ControlSequences, WriteExactlyTheBytesThatTheyAnnounce) {
    const auto unchained = make<RMBControlSequence>(-1);
    unchained->setChain(false);
    const std::string longText(300, 'x');
    const auto translated = make<TRNControlSequence>(asBytes("Ab"));
    translated->setEBCDICTranslationEncoding(true);
    const auto alreadyEbcdic = make<TRNControlSequence>(asBytes("Ab"));
    alreadyEbcdic->setEBCDICTranslationEncoding(true);
    alreadyEbcdic->setEBCDICData(true);
    alreadyEbcdic->setData({});
    const std::pair<Ref<ControlSequence>, std::string> cases[] = {
        {unchained, hex("04 D4 FFFF")},
        {make<STOControlSequence>(TextOrientation{450, 180, 75, 0}), hex("06 F7 2D1E 5A00")},
        {make<DBRControlSequence>(3, 100), hex("07 E7 0064 0003 00")},
        {make<STCControlSequence>(), hex("04 75 FF07")},
        {make<SIAControlSequence>(2, 1), hex("05 C3 0002 01")},
        {make<OVSControlSequence>(1, 0x61), hex("05 73 01 0061")},
        {make<SECControlSequence>(SECControlSequence::ColorSpace::RGB, 0x336699),
         hex("10 81 0001 00000000 08080800 99663300")},
        {make<SECControlSequence>(SECControlSequence::ColorSpace::CMYK, 0x11223344),
         hex("10 81 0004 00000000 08080808 11223344")},
        {make<SECControlSequence>(SECControlSequence::ColorSpace::Highlight, 1), ""},
        {make<USCControlSequence>(1), hex("03 77 01")},
        {make<SVIControlSequence>(-1), hex("04 C5 FFFF")},
        {translated, hex("04 DB C182")},
        {alreadyEbcdic, hex("04 DB") + "Ab"},
        {make<TRNControlSequence>(asBytes(longText)), hex("FF DB") + longText.substr(0, 253)},
        {make<PTXNOPControlSequence>(asBytes("A")), hex("03 F9 C1")},
    };
    for (const auto& [sequence, expected] : cases) {
        EXPECT_EQ(sequence->evaluateLength(), expected.size());
        EXPECT_EQ(written(sequence), expected);
    }
}

TEST(InterchangeSet2, LeavesOutUnderscoreOverstrikeAndColorsItDoesNotAllow) {
    using Space = SECControlSequence::ColorSpace;
    outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS2);
    const std::pair<Ref<Element>, std::string> cases[] = {
        {make<USCControlSequence>(1), ""},
        {make<OVSControlSequence>(1, 0x61), ""},
        {make<SECControlSequence>(Space::RGB, 0x336699), ""},
        {make<SVIControlSequence>(5), hex("04 C5 0005")},
        {make<SetFractionalLineWidthOrder>(1, 128), ""},
        {make<SetProcessColorOrder>(Space::StandardOCA, 2), ""},
    };
    for (const auto& [element, expected] : cases) EXPECT_EQ(written(element), expected);

    outputProfile().setAllowFullRangeOfColorsForPTOCA(true);
    outputProfile().setAllowFullRangeOfColorsForGOCA(true);
    EXPECT_EQ(written(make<SECControlSequence>(Space::RGB, 0x336699)), hex("10 81 0001 00000000 08080800 99663300"));
    EXPECT_EQ(written(make<SetProcessColorOrder>(Space::StandardOCA, 2)), hex("B2 0C 0040 00000000 10000000 0002"));
    finalizeLibrary();
}

TEST(PresentationText, EmitsOnlyWhatChanges) {
    PresentationText text(nullptr);
    EXPECT_EQ(written(&text), "");
    text.addText(textAt(1, 2, "a"));
    text.addText(textAt(3, 2, "b"));
    EXPECT_THAT(
        chainsOf(text),
        testing::ElementsAre(hex("2BD3 06F700002D00 04750000 03F100 04C70001 04D30002 03DB61 04C70003 03DB62 02F8")));
}

TEST(PresentationText, GivesEveryItemTheStateItAskedForAcrossFields) {
    struct Color {
        Space space;
        long value;
        std::string bytes;
    };
    const Color colors[] = {{Space::RGB, 0x0000FF, hex("FF000000")},
                            {Space::CMYK, 0x01020304, hex("01020304")},
                            {Space::StandardOCA, 7, hex("0007")},
                            {Space::Highlight, 1, hex("FF07")}};
    std::mt19937 random(1);
    PresentationText text(nullptr);
    std::vector<Mark> expected;
    for (int16_t i = 0; i < 5000; ++i) {
        const bool turned = random() % 9 == 0, raised = random() % 5 == 0, isRule = random() % 4 == 0;
        const int16_t y = random() % 3;
        const Color& color = colors[random() % 4];
        const Placement place{i, y, true, true, false, raised};
        const TextOrientation axes = turned ? TextOrientation{90, 180} : kUpright;
        const auto dress = [&](auto item) {
            item->setRelYPosition(-5);
            item->setColorSpace(color.space);
            item->setColor(color.value);
            return item;
        };
        isRule ? text.addLine(dress(make<Line>(1, 2, place, axes, Line::Direction::Inline)))
               : text.addText(dress(make<Text>("x", place, axes)));
        expected.push_back({i, raised ? y - 5 : y, hex(turned ? "2D005A00" : "00002D00"), color.bytes,
                            isRule ? hex("0002 0001 00") : "x"});
    }
    const auto chains = chainsOf(text);
    EXPECT_GT(chains.size(), 5u);
    for (const std::string& chain : chains) EXPECT_TRUE(chain.size() + 8 <= 8192 && chain.ends_with(hex("02F8")));
    EXPECT_TRUE(interpret(chains) == expected);
}

TEST(PresentationText, SpreadsTheLongestTextOverFieldsOfLegalSize) {
    PresentationText text(nullptr);
    text.addText(textAt(0, 0, std::string(65535, 'x')));
    const auto chains = chainsOf(text);
    for (const std::string& chain : chains) EXPECT_LE(chain.size() + 8, 32767u);
    size_t length = 0;
    for (const Mark& mark : interpret(chains)) length += mark.content.size();
    EXPECT_EQ(length, 65535u);
}

// A printer reads the text of a TrueType font of an object container in code units of two bytes, each within one
// control sequence.
TEST(PresentationText, KeepsTheTwoByteUnitsOfADataObjectFontWholeInEachPiece) {
    ResFont font("Serif Embedded", 12, ResFont::Weight::Normal, false, 0);
    font.setDataObjectTriplets(std::string(hex("04 02 DE 00")));
    font.setTranslationEncoding(ResFont::TranslationEncoding::None);
    std::string utf16;
    for (int i = 0; i < 300; ++i) utf16 += std::string(1, '\0') + static_cast<char>('a' + i % 26);
    PresentationText text(nullptr);
    const auto run = textAt(0, 0, utf16);
    run->setFont(&font);
    text.addText(run);
    std::string joined;
    for (const Mark& mark : interpret(chainsOf(text))) {
        EXPECT_EQ(mark.content.size() % 2, 0u);
        joined += mark.content;
    }
    EXPECT_EQ(joined, utf16);
}

TEST(TextCompliance, HoldsEachValueToTheRangeOfItsLevel) {
    using Level = OutputProfile::eComplianceLevel;
    struct Case {
        Level level;
        Ref<ControlSequence> sequence;
        int result;
        std::string warnings;
        std::string bytesAfter = "";  ///< For a value that the check may replace.
        bool socaColors = true;
        float scale = 1.0f;
    };
    const std::string outOfRange = "\" is not within valid range";
    const Case cases[] = {
        {Level::ModcaIS1, make<SCFLControlSequence>(128), 1,
         "Warning! Coded Font Local(PTOCA SCFL) value \"128" + outOfRange + "(0-127) for Modca-IS1 compliance."},
        {Level::ModcaIS1, make<SCFLControlSequence>(255), 0, ""},
        {Level::ModcaP, make<SCFLControlSequence>(254), 0, ""},
        {Level::ModcaP, make<RMIControlSequence>(-10), 1,
         "Warning! Relative X position (PTOCA RMI displacement) value \"-10" + outOfRange +
             "(0-32767) for Modca-P compliance."},
        {Level::ModcaIS2, make<RMBControlSequence>(-10), 0, ""},
        {Level::ModcaP, make<RMBControlSequence>(-5462), 1,
         "Warning! Relative Y position (PTOCA RMB displacement) value \"-5462" + outOfRange +
             "(-5461-5461) for Modca-P compliance.",
         "", true, 2400 / 14400.0f},
        {Level::ModcaIS2, make<DBRControlSequence>(200, 10), 1,
         "Warning! Draw B Axis Line(PTOCA DBR) Width value \"200" + outOfRange + "(0-192) for Modca-IS2 compliance."},
        {Level::ModcaP, make<DBRControlSequence>(200, 10), 0, ""},
        {Level::ModcaIS1, make<SVIControlSequence>(SVIControlSequence::kFontDefault), 0, ""},
        {Level::ModcaIS1, make<SVIControlSequence>(5000), 1,
         "Warning! Variable Space Increment(PTOCA SVI) value \"5000" + outOfRange +
             "(0-4095) for Modca-IS1 compliance."},
        {Level::ModcaIS2, make<SIAControlSequence>(1, 1), 1,
         "Warning! Intercharacter Adjustment Direction(PTOCA SIA) value \"1" + outOfRange +
             "(0-0) for Modca-IS2 compliance."},
        {Level::ModcaIS2, make<STCControlSequence>(0xFF05), 1, ""},
        {Level::ModcaIS2, make<STCControlSequence>(0x0100), 0,
         "Warning! Set Text Color(PTOCA STC) value \"256\" is not valid SOCA Color for Modca-IS2 compliance. Using "
         "default device color \"0xFF07\"",
         hex("04 75 FF07")},
        {Level::ModcaIS2, make<STCControlSequence>(0xFF07), 0,
         "Warning! Set Text Color(PTOCA STC) value \"65287\" is not valid SOCA Color for Modca-IS2 compliance. Using "
         "default device color \"0xFF07\"",
         hex("04 75 FF07"), false},
        {Level::ModcaIS2, make<STOControlSequence>(TextOrientation{45, 90}), 2,
         "Warning! Text I-Axis Orientation (PTOCA STO) value \"45\" is not valid. Using default value of zero degree",
         hex("06 F7 0000 2D00")},
        {Level::ModcaP, make<STOControlSequence>(TextOrientation{45, 90}), 1, "", hex("06 F7 1680 2D00")},
        {Level::ModcaIS1, make<OVSControlSequence>(1, 0x61), kRefused, ""},
        {Level::ModcaP, make<OVSControlSequence>(1, 0x61), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        outputProfile().setActiveComplianceLevel(c.level);
        outputProfile().setSOCAColorEnabled(c.socaColors);
        TextCompliance compliance(c.scale);
        EXPECT_EQ(compliance.assertControlSequence(c.sequence), c.result);
        EXPECT_EQ(compliance.warnings(), c.warnings);
        if (!c.bytesAfter.empty()) {
            EXPECT_EQ(written(c.sequence), c.bytesAfter);
        }
    }
    finalizeLibrary();
}

class InterchangeText : public testing::Test {
protected:
    InterchangeText() { outputProfile().setActiveComplianceLevel(OutputProfile::eComplianceLevel::ModcaIS2); }
    ~InterchangeText() override { finalizeLibrary(); }

    PresentationTextDescriptor descriptor_{{0, 0, 2400, 2400, 2040, 2640}};
    PresentationText text_{&descriptor_};
};

TEST_F(InterchangeText, LeavesItsFindingsWithTheItem) {
    EXPECT_EQ(written(&descriptor_), hex("5A 0016 D3B19B 00 0000 00 00 0960 0960 0007F8 000A50 0000"));
    const auto rule = make<Line>(33, -300, Placement{1000, 5462, true, true}, kUpright, Line::Direction::Inline);
    text_.addLine(rule);
    EXPECT_STREQ(rule->getWarnings(),
                 "Warning! Absolute Y position (PTOCA AMB displacement) value \"5462\" is not within valid "
                 "range(0-5461) for Modca-IS2 compliance.\n"
                 "  Warning! Draw I Axis Line(PTOCA DIR) Width value \"33\" is not within valid range(0-32) for "
                 "Modca-IS2 compliance.");
    EXPECT_THAT(interpret(chainsOf(text_)),
                testing::ElementsAre(Mark{700, 5462, hex("00002D00"), hex("0000"), hex("012C 0021 00")}));
}

TEST_F(InterchangeText, ForgetsAnItemThatValueControlRefused) {
    outputProfile().setForcePTIValueControlEnabled(true);
    const auto refused = textAt(1, 2, "a");
    refused->setFontLocalId(200);
    try {
        text_.addText(refused);
        FAIL();
    } catch (Error* caught) {
        EXPECT_THAT(std::unique_ptr<Error>(caught)->getErrorMsg(), testing::StartsWith("E002"));
    }
    PresentationText untouched(&descriptor_);
    for (PresentationText* text : {&text_, &untouched}) text->addText(textAt(1, 2, "b"));
    EXPECT_EQ(written(&text_), written(&untouched));
}

}  // namespace
}  // namespace wox::afp
