#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxMediumMapRecords.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/Text/woxTextChunk.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

// PTOCA data

/// One control sequence; `chained` sets the low bit of its type.
std::string control(int type, std::string_view data = {}, bool chained = false) {
    return (u8(data.size() + 2) + u8(chained ? type | 1 : type)).append(data);
}

/// An escape and a chain of sequences, each but the last chained.
std::string unchained(std::initializer_list<std::string> sequences) {
    std::string bytes = hex("2BD3");
    size_t index = 0;
    for (const std::string& sequence : sequences) {
        std::string linked = sequence;
        if (++index < sequences.size()) linked[1] = static_cast<char>(linked[1] | 1);
        bytes += linked;
    }
    return bytes;
}

std::string ami(int position) {
    return control(0xC6, u16(position));
}
std::string amb(int position) {
    return control(0xD2, u16(position));
}
std::string rmi(int move) {
    return control(0xC8, u16(move & 0xFFFF));
}
std::string trn(std::string_view text) {
    return control(0xDA, ebcdic(text));
}
std::string scfl(int id) {
    return control(0xF0, u8(id));
}
std::string sto(int inlineDegrees, int baselineDegrees) {
    return control(0xF6, u16(inlineDegrees << 7) + u16(baselineDegrees << 7));
}
std::string sec(int space, std::string_view sizes, std::string_view value) {
    return control(0x80, u8(0) + u8(space) + u32(0) + std::string(sizes) + std::string(value));
}

/// A presentation text object whose data lies in one field for each part.
std::string textObject(std::initializer_list<std::string> fields) {
    std::string content;
    for (const std::string& data : fields) content += field(FieldId::PresentationTextData, data);
    return enclosed(FieldId::BeginPresentationText, "PT1", content);
}

std::string textObject(const std::string& data) {
    return textObject({data});
}

class PresentationText : public PoolTest {
protected:
    PresentationText() { theIni().setQuiet("on"); }
    ~PresentationText() override { woxParser::pmIOStream = nullptr; }

    woxPresentationTextParser& parser() { return *woxGlobalDSPool::getSingleton()->getPresentationTextParser(); }

    void read(const std::string& object, const textCondition* conditions = nullptr) {
        woxIOStream stream;
        stream.open(asBytes(object));
        woxParser::pmIOStream = &stream;
        parser().readPtocaText(parser().getSFIBlock(), &page, conditions);
        woxParser::pmIOStream = nullptr;
    }

    woxMappedRes& mapFont(int localId, int height, uint16_t userDataScheme = 0) {
        auto mapping = std::make_unique<woxMapCodedFont>();
        mapping->setFontHeight(height);
        mapping->setEncodingSchemeForUserData(userDataScheme);
        auto font = std::make_unique<woxMappedRes>(localId, woxRes::ResType::Font, "X0FONT");
        font->setMapCodedFont(std::move(mapping));
        woxMappedRes& mapped = *font;
        page.addMappedRes(std::move(font));
        return mapped;
    }

    std::vector<woxTextObject*> texts() {
        std::vector<woxTextObject*> found;
        for (woxGraphicObject* object : elementsOf(page.getObjectList())) {
            if (object->getType() == GraphObjectType::Text) found.push_back(static_cast<woxTextObject*>(object));
        }
        return found;
    }

    std::vector<woxLineObject*> rules() {
        std::vector<woxLineObject*> found;
        for (woxGraphicObject* object : elementsOf(page.getObjectList())) {
            if (object->getType() == GraphObjectType::Line) found.push_back(static_cast<woxLineObject*>(object));
        }
        return found;
    }

    /// Each object as a line: what it is, where, which moves it carries, and its look.
    std::vector<std::string> summary() {
        std::vector<std::string> lines;
        for (woxGraphicObject* object : elementsOf(page.getObjectList())) {
            std::string line = formatText(
                "@%g,%g %+d,%+d %c%c%c%c rot %d/%d color %lx", object->getAbsoluteXPos(), object->getAbsoluteYPos(),
                object->getRelativeXPos(), object->getRelativeYPos(), object->isIAbsolute() ? 'I' : '-',
                object->isBAbsolute() ? 'B' : '-', object->isIRelative() ? 'i' : '-', object->isBRelative() ? 'b' : '-',
                object->getIAxisRot(), object->getBAxisRot(), object->getForeColor());
            if (object->getType() == GraphObjectType::Text) {
                const auto& text = static_cast<const woxTextObject&>(*object);
                line = formatText("text \"%s\" ", orEmpty(text.getText())) + line;
                line += formatText(" us %d", text.getUnderScore());
                if (text.isSuppressed()) line += " suppressed";
            } else if (object->getType() == GraphObjectType::Line) {
                const auto& rule = static_cast<const woxLineObject&>(*object);
                line = formatText("rule %c %g x %g%s ", rule.isBLine() ? 'B' : 'I', rule.getLineLength(),
                                  rule.getLineWidth(), rule.isNegative() ? " negative" : "") +
                       line;
            }
            lines.push_back(line);
        }
        return lines;
    }

    woxPtocaPage page{theIni()};
};

TEST_F(PresentationText, PlacesRunsAtTheMovesMadeSinceTheObjectBefore) {
    read(textObject(unchained({ami(100), amb(200), trn("ABC"), rmi(10), rmi(-4), trn("D")}) +
                    unchained({control(0xD0, u16(200)), control(0xC0, u16(100)), control(0xD4, u16(30)), control(0xD8),
                               trn("E"), trn("F")})));
    EXPECT_THAT(summary(), ElementsAre("text \"ABC\" @100,200 +0,+0 IB-- rot 0/90 color ffff us 0",
                                       "text \"D\" @100,200 +6,+0 --i- rot 0/90 color ffff us 0",
                                       // BLN goes from the moved baseline, 200 + 30, which is absolute now.
                                       "text \"E\" @100,430 +0,+30 IB-- rot 0/90 color ffff us 0",
                                       "text \"F\" @100,430 +0,+0 ---- rot 0/90 color ffff us 0"));
    const woxTextObject& first = *texts().front();
    EXPECT_EQ(std::string(asText(first.getOrgBytes())), ebcdic("ABC"));
    EXPECT_EQ(first.getUnitsPerInch(), page.getResolution());
    EXPECT_EQ(parser().getLastAbsolutePosition().x, 100);
    EXPECT_EQ(parser().getLastAbsolutePosition().y, 430);
}

TEST_F(PresentationText, StartsEachObjectFromTheCallersConditions) {
    mapFont(5, 120);
    textCondition conditions;
    conditions.inlinePosition = 50;
    conditions.baselinePosition = 60;
    conditions.baselineIncrement = 40;
    conditions.fontLocalId = 5;
    conditions.color = 0x0002;
    read(textObject(unchained({trn("A"), control(0xD8), trn("B")})), &conditions);
    EXPECT_THAT(summary(), ElementsAre("text \"A\" @50,60 +0,+0 IB-- rot 0/90 color 2 us 0",
                                       "text \"B\" @0,100 +0,+0 IB-- rot 0/90 color 2 us 0"));
    EXPECT_EQ(texts().front()->getCurrentFontHeight(), 120);

    // Nothing of that object's state survives into the next.
    read(textObject(unchained({trn("C")})));
    EXPECT_EQ(summary().back(), "text \"C\" @0,0 +0,+0 IB-- rot 0/90 color ffff us 0");
    EXPECT_EQ(parser().getLastAbsolutePosition().x, 0);
}

TEST_F(PresentationText, TurnsTheTextAndRejectsImpossibleOrientations) {
    read(textObject(unchained({sto(90, 180), trn("A"), ami(300), sto(90, 270), trn("B"), sto(45, 135), trn("C")})));
    EXPECT_THAT(summary(),
                // A move before a turn, and the start of the object, is carried by a rule of no size in the old
                // orientation.
                ElementsAre("rule B 0 x 0 @0,0 +0,+0 IB-- rot 0/90 color ffff",
                            "text \"A\" @0,0 +0,+0 ---- rot 90/180 color ffff us 0",
                            "rule B 0 x 0 @300,0 +0,+0 I--- rot 90/180 color ffff",
                            "text \"B\" @300,0 +0,+0 ---- rot 0/90 color ffff us 0",
                            "text \"C\" @300,0 +0,+0 ---- rot 0/90 color ffff us 0"));
}

TEST_F(PresentationText, DrawsRulesInTheTextColour) {
    read(textObject(
        unchained({ami(10), amb(20), control(0x74, u16(0x0002) + u8(0)), control(0xE4, u16(500) + u16(3) + u8(0)),
                   control(0xE6, u16(0x8000) + u16(4) + u8(0)), control(0x76, u8(1)), trn("U")})));
    EXPECT_THAT(summary(), ElementsAre("rule I 500 x 3 @10,20 +0,+0 IB-- rot 0/90 color 2",
                                       "rule B -32768 x 4 negative @10,20 +0,+0 ---- rot 0/90 color 2",
                                       "text \"U\" @10,20 +0,+0 ---- rot 0/90 color 2 us 1"));
}

TEST_F(PresentationText, ExtendedColourSetsTheTextColourOnlyWhenItHasOne) {
    const std::string rgb = sec(0x01, hex("08080800"), hex("102030"));
    const std::string ocaOfEightBits = sec(0x40, hex("08000000"), hex("0005"));
    const std::string cielab = sec(0x08, hex("08080800"), hex("102030"));
    const std::string tooShort = sec(0x04, hex("08080808"), hex("0102"));
    const std::string unknownSpace = sec(0x77, hex("08080808"), hex("01020304"));
    read(textObject(unchained(
        {rgb, trn("A"), cielab, trn("B"), tooShort, trn("C"), unknownSpace, trn("D"), ocaOfEightBits, trn("E")})));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(runs[i]->getForeColor(), 0x302010) << i;
        EXPECT_EQ(runs[i]->getFGColorSpace(), woxColorSpace::RGB) << i;
    }
    // A standard OCA colour of eight bits is masked away, unless the user says to ignore the sizes.
    EXPECT_EQ(runs[4]->getForeColor(), 0);
    EXPECT_EQ(runs[4]->getFGColorSpace(), woxColorSpace::SOCA);

    theIni().setPTXProcessingFlags("SEC,IgnoreColSize");
    read(textObject(unchained({ocaOfEightBits, trn("E")})));
    EXPECT_EQ(texts().back()->getForeColor(), 5);
}

TEST_F(PresentationText, HighlightColourDoesNotEatTheNextParameters) {
    // Two bytes of colour number, and no coverage or shading: the reader must stop at the sequence's end.
    woxStructuredField field;
    const std::string parameters = u8(0) + u8(0x06) + u32(0) + hex("10080800") + u16(0x0003) + hex("C6000A");
    field.setSFData(woxBytes(parameters.begin(), parameters.end()));
    woxAFPParser base(theIni());
    base.setSFIBlock(&field);
    uint8_t remaining = 12;
    base.setExtendedTextColor(remaining);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(base.getPPDefColor(), 3u);
    EXPECT_EQ(base.getPPDefColorSpace(), woxColorSpace::Highlight);
    EXPECT_EQ(field.getAvailableBytes(), 3);
}

TEST_F(PresentationText, SwitchesFontsByLocalId) {
    woxMappedRes& small = mapFont(1, 80);
    woxMappedRes& large = mapFont(2, 200);
    read(textObject(unchained({scfl(1), trn("A"), scfl(2), trn("B"), scfl(9), trn("C")})));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->getMappedFont(), &small);
    EXPECT_EQ(runs[0]->getCurrentFontHeight(), 80);
    EXPECT_EQ(runs[1]->getMappedFont(), &large);
    // An id that the page does not map leaves the font as it was.
    EXPECT_EQ(runs[2]->getMappedFont(), &large);

    // Without mapped fonts the run carries the local id for the outputs.
    page.removeAllMappedRes();
    page.setActiveMappedRes(nullptr);
    read(textObject(unchained({scfl(7), trn("D")})));
    EXPECT_EQ(texts().back()->getMappedFont(), nullptr);
    EXPECT_EQ(texts().back()->getCodedFontLocalId(), 7);
}

TEST_F(PresentationText, ReadsFreeTextInPiecesThatFitASequence) {
    const std::string free(300, '\xC1');
    read(textObject(unchained({ami(10), control(0xD8)}) + free + unchained({trn("B")})));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->getTextLen(), 253);
    EXPECT_EQ(runs[1]->getTextLen(), 47);
    EXPECT_EQ(std::string(runs[1]->getText()), std::string(47, 'A'));
    EXPECT_STREQ(runs[2]->getText(), "B");
}

TEST_F(PresentationText, CutsDoubleByteFreeTextBetweenCharacters) {
    mapFont(1, 100, 0x7200);
    std::string free;
    for (int i = 0; i < 150; ++i) free += hex("00") + static_cast<char>('a' + i % 26);
    read(textObject(unchained({scfl(1), control(0xD8)}) + free));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->getTextLen(), 252);
    EXPECT_EQ(runs[1]->getTextLen(), 48);
    EXPECT_EQ(runs[0]->getCodePointLength(), 2);
    const std::string expected = test::outputOf({"iconv", "-f", "UTF-16BE", "-t", "CP1252"}, free);
    EXPECT_EQ(std::string(runs[0]->getText()) + runs[1]->getText(), expected);
}

TEST_F(PresentationText, KeepsTheOtherCharactersOfADoubleByteRunWithOneThatCannotBeShown) {
    theIni().setCodePageDefaultCharacter("?");
    mapFont(1, 100, 0x7200);
    mapFont(2, 100, 0x8200);
    const std::string lStroke = hex("0041 0141 0042 D83D DE00 0043");
    read(textObject(unchained({scfl(1), control(0xDA, lStroke), scfl(2), control(0xDA, hex("0041 00E9"))})));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 2u);
    // One default character for the L with stroke, and one for the pair of surrogates.
    EXPECT_STREQ(runs[0]->getText(), "A?B?C");
    EXPECT_EQ(std::string(runs[1]->getText()),
              test::outputOf({"iconv", "-f", "UTF-16BE", "-t", "CP1252"}, hex("0041 00E9")));
}

// The font gives a code point outside its ranges the range number 0, which is no subset.
TEST(CIDKeyedText, ACodePointThatTheFontDoesNotMapGivesNoCodeAndNoChunk) {
    const std::string_view description =
        "%ADOStartRearrangedFont\n/Mixed\n[\n/Template\n/FontA\n] beginrearrangedfont\n"
        "1 usefont\n1 beginbfrange\n<4141> <4143> 65\nendbfrange\nendrearrangedfont\n";
    woxAFPCIDFontData font;
    font.addCIDFontEntity(CID_ENTITY_RAF, "Mixed", woxBytes(description.begin(), description.end()));
    font.addCIDFontEntity(CID_ENTITY_PFB, "FontA", {1});
    ASSERT_EQ(font.processRearrangedFont(), 0);

    struct Case {
        std::string_view points;
        std::string_view codes;
    };
    // X'5050' lies outside the font's range, in front of, within and after mapped ones.
    for (const Case& c :
         {Case{"\x50\x50\x41\x42", "B"}, Case{"\x41\x41\x50\x50\x41\x43", "AC"}, Case{"\x41\x42\x50\x50", "B"}}) {
        std::string codes;
        const std::vector<_zul_text_chunk> chunks =
            woxPresentationTextParser::translateCIDKeyedCodePoints(font, asBytes(c.points), codes);
        EXPECT_EQ(codes, c.codes);
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0].fontSubsetId, 1);
        EXPECT_NE(chunks[0].entity, nullptr);
        EXPECT_EQ(chunks[0].codes, c.codes);
    }
    std::string codes;
    EXPECT_TRUE(woxPresentationTextParser::translateCIDKeyedCodePoints(font, asBytes("\x50\x50"), codes).empty());
}

TEST_F(PresentationText, RepeatsAString) {
    read(textObject(unchained({control(0xEE, u16(5) + ebcdic("AB")), control(0xEE, u16(3))})));
    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_STREQ(runs[0]->getText(), "ABABA");
}

TEST_F(PresentationText, MarksTextSuppressedOnlyForTheIdsOfTheMediumMap) {
    woxMediumMap map("M1");
    auto modifications = std::make_unique<woxMediumModifications>(1);
    modifications->addTextSuppressionID(5);
    map.addMediumModification(std::move(modifications));
    map.addCopySubgroup(1, 1, 1);
    woxGlobalDSPool::getSingleton()->getModcaParser()->setActiveMediumMap(&map);

    const auto bsu = [](int id) { return control(0xF2, u8(id)); };
    const auto esu = [](int id) { return control(0xF4, u8(id)); };
    read(textObject(unchained({bsu(5), trn("A"), esu(6), trn("B"), esu(5), trn("C"), bsu(4), trn("D"), esu(4)})));
    woxGlobalDSPool::getSingleton()->getModcaParser()->setActiveMediumMap(nullptr);

    const std::vector<woxTextObject*> runs = texts();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0]->isSuppressed());
    EXPECT_TRUE(runs[1]->isSuppressed());
    EXPECT_FALSE(runs[2]->isSuppressed());
    EXPECT_FALSE(runs[3]->isSuppressed());
}

/// One stream of control sequences, free text and rules, cut into fields anywhere, reads as the whole.
TEST_F(PresentationText, ReadsTheSameWhereverTheFieldsAreCut) {
    const std::string stream =
        unchained({ami(100), amb(200), sec(0x01, hex("08080800"), hex("102030")), trn("HELLO"), rmi(12)}) +
        ebcdic("free text") + unchained({control(0xE4, u16(400) + u16(2) + u8(0)), control(0xD8), trn("NEXT")}) +
        ebcdic("chained?") + unchained({sto(90, 180), control(0xDA)}) + ebcdic("after") +
        // A X'2B' that no X'D3' follows is the length byte of a chained sequence, here a move of 43 bytes.
        hex("2BC9") + u16(5) + std::string(39, '\0') + trn("Z");
    read(textObject(stream));
    const std::vector<std::string> whole = summary();
    ASSERT_EQ(whole.size(), 7u);
    EXPECT_EQ(whole[1], "text \"free text\" @100,200 +12,+0 --i- rot 0/90 color 302010 us 0");
    EXPECT_EQ(whole.back(), "text \"Z\" @0,200 +5,+0 --i- rot 90/180 color 302010 us 0");

    for (size_t cut = 1; cut < stream.size(); ++cut) {
        page.removeAllObjects();
        read(textObject({stream.substr(0, cut), stream.substr(cut)}));
        EXPECT_EQ(summary(), whole) << "cut at " << cut;
    }
    for (size_t cut = 2; cut + 2 < stream.size(); cut += 3) {
        page.removeAllObjects();
        read(textObject({stream.substr(0, cut), stream.substr(cut, 2), stream.substr(cut + 2)}));
        EXPECT_EQ(summary(), whole) << "cuts at " << cut;
    }
}

// A length byte that says more than follows would take the text and the sequences after it for its data: the text
// read of a cut Transparent Data is shown, and a sequence of one length only is taken at that length, with the
// sequences after it. Where the next field begins a chain of its own, the sequence ends with its field.
TEST_F(PresentationText, KeepsWhatCanBeReadOfASequenceThatItsObjectOrFieldCutsShort) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        std::vector<std::string> texts;
        int undrawn;
    };
    const std::string hello = unchained({amb(200), trn("Hello")});
    const Case cases[] = {
        {"text that the object end cuts off",
         {unchained({trn("A")}) + ebcdic("B"), hex("2BD3 0A DA C1")},
         {"A", "B", "A"},
         1},
        {"text that runs past its field",
         {hex("2BD3 14 DA") + ebcdic("Hello"), unchained({trn("World")})},
         {"Hello", "World"},
         1},
        {"a move that says more than follows", {hex("2BD3 10 C7") + u16(100) + hello.substr(2)}, {"Hello"}, 1},
        {"a move that runs past its field",
         {hex("2BD3 10 C7") + u16(100) + hello.substr(2), unchained({trn("World")})},
         {"Hello", "World"},
         1},
        // Which of the bytes of a sequence of many lengths are its own is not known: those that it swallowed are lost.
        {"a colour that says more than follows", {hex("2BD3 20 81 0000") + hello.substr(2)}, {}, 1},
        {"a comment that runs past its field",
         {hex("2BD3 30 F9") + hello.substr(2), unchained({trn("World")})},
         {"World"},
         1},
        {"text that goes on in the next field",
         {hex("2BD3 0C DA") + ebcdic("Hello"), ebcdic("World")},
         {"HelloWorld"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.removeAllObjects();
        const int before = theResources().getUndrawnObjectCount();
        std::string content;
        for (const std::string& data : c.fields) content += field(FieldId::PresentationTextData, data);
        read(enclosed(FieldId::BeginPresentationText, "PT1", content));
        std::vector<std::string> shown;
        for (const woxTextObject* run : texts()) shown.emplace_back(orEmpty(run->getText()));
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(theResources().getUndrawnObjectCount() - before, c.undrawn);
    }
}

TEST_F(PresentationText, CountsTextOrRulesThatDamagedSequencesLose) {
    struct Case {
        const char* what;
        std::string data;
        int undrawn;
    };
    const Case cases[] = {
        {"text that the object end cuts off", unchained({trn("A")}) + hex("2BD3 0A DA C1"), 1},
        {"a rule that the object end cuts off", hex("2BD3 07 E4") + u16(400), 1},
        {"a move that the object end cuts off", unchained({trn("A")}) + hex("2BD3 04 C6 01"), 0},
        {"a colour that the object end cuts off after its type", unchained({trn("A")}) + hex("2BD3 06 81"), 0},
        {"text behind a sequence of length 1", hex("2BD3 01 C7") + trn("LOST"), 1},
        {"zeros that pad the field", hex("2BD3") + control(0xC7, u16(5)) + hex("00 00 00 00"), 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        const int before = theResources().getUndrawnObjectCount();
        read(textObject(expected.data));
        EXPECT_EQ(theResources().getUndrawnObjectCount() - before, expected.undrawn);
    }
}

TEST_F(PresentationText, SkipsWhatDoesNotBelongAndKeepsComments) {
    const std::string object = field(FieldId::BeginPresentationText, name("PT1")) +
                               field(FieldId::NoOperation, ebcdic("a remark")) +
                               field(FieldId::PresentationTextData, unchained({control(0x90), trn("A")})) +
                               field(FieldId::BeginPage, name("P")) + field(FieldId::EndPresentationText, name("PT1")) +
                               field(FieldId::EndPage, name("P"));
    startLog("3");
    read(object);
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("Warning! Unknown Presentation Text attribute: 0x90"));
    EXPECT_THAT(log, HasSubstr("Transparent Data : A"));
    EXPECT_EQ(texts().size(), 1u);

    const woxNOPList* nops = woxGlobalDSPool::getSingleton()->getGlobalNOP()->getList();
    ASSERT_NE(nops, nullptr);
    EXPECT_STREQ(nops->getFirst()->getInfo()->getValue(), "a remark");
}

TEST_F(PresentationText, EndsWithTheInputWhenTheObjectIsCut) {
    const std::string object = textObject(unchained({trn("ABC")}));
    for (size_t cut = 9; cut < object.size() - 16; ++cut) {
        page.removeAllObjects();
        EXPECT_FALSE(messageThrownBy([&] { read(object.substr(0, cut)); }).empty()) << cut;
    }
}

}  // namespace
