#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> names(const woxLinkedList<woxAliasFont>* aliases) {
    std::vector<std::string> result;
    if (!aliases) return result;
    for (const woxAliasFont* alias : *aliases) {
        result.push_back(std::string(alias->getName()) +
                         (alias->getPFBName() ? std::string(":") + alias->getPFBName() : ""));
    }
    return result;
}

std::vector<std::string> texts(const woxLinkedList<char>* list) {
    std::vector<std::string> result;
    if (list) {
        for (const char* text : *list) result.emplace_back(text);
    }
    return result;
}

class MappingDef : public test::PoolTest {
protected:
    MappingDef() { theIni().setCodePagePath(dir.path().c_str()); }

    /// Loads a definition of these lines from the code page directory.
    woxMappingDef& load(const std::string& lines, OutputFormat format = OutputFormat::PDF) {
        theIni().setOutputFormat(format);
        dir.write("mapping.def", lines);
        theIni().setMappingDefFileName("mapping.def");
        EXPECT_TRUE(mapping.load(theIni()));
        return mapping;
    }

    woxMappingDef& mapping = theMappingDef();
};

TEST_F(MappingDef, ACodedFontUsesTheCharacterOfItsOwnNameWhereTheLineHasAWildcard) {
    load("[XFONT]\nX?H21002=C?H20000,T1DABASE\n");
    const std::optional<FOCA_CODEDFONTMAP> rotated = mapping.resolveCodedFont("X1H21002", false);
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->characterSetName, "C1H20000");
    EXPECT_EQ(rotated->codePageName, "T1DABASE");
    EXPECT_EQ(mapping.getCodedFont("X1H21002", false)->characterSetName, "C?H20000") << "the line itself stays";

    EXPECT_FALSE(mapping.resolveCodedFont("X0H31002", false));
}

TEST(ShippedMappingDef, LooksUpTheCharacterSetOfACodedFontByItsFilledInName) {
    using namespace test;
    const std::string group = afp::qualifiedName(0x8E, "X0H21002") + triplet(TripletId::ResourceLocalId, hex("05 01"));
    const std::string environment =
        afp::environment(afp::pageDescriptor() + field(FieldId::MapCodedFont, u16(group.size() + 2) + group));
    Converter converter;
    const ProcessResult result = converter.convert(
        afp::document(enclosed(FieldId::BeginPage, "P1", environment + afp::text("Dear customer"))), {"-ASCII", "-l"});
    EXPECT_EQ(result.status, 0);
    // A font that is substituted as it should be is told in the log, not on the console.
    EXPECT_THAT(result.out + result.err + converter.logs(), AllOf(HasSubstr("C0H20000"), Not(HasSubstr("C?H"))));
    EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
}

TEST_F(MappingDef, ReadsEverySectionInAnyOrder) {
    load(
        "; a comment\n"
        "[CODEPG]\nT1V10500 = 500 , ANSI\n\n"
        "[XFONT] the coded fonts\nX0H21000 = C0H20000 , T1V10500\n"
        "[CHARSET]\nC?H20000=2304,100,0,0,1\nDEFAULT=DEFAULT,80,0,0,0\n"
        "[FGID]\n2304=Helvetica,SWISS,MED,1\n"
        "[PDFFONT]\nHelvetica=Helvetica:helv.pfb, Arial,Swiss:swiss.pfb\n"
        "[FONT]\nTimes=Times-Roman\n"
        "[UNIXFONT]\nHelvetica=NotForPDF\n"
        "[CHARSET RENDERING]\nC0H*=1\nC0N*=0,2\n"
        "[FONTSUFFIX]\nBoldSuffix=-B, Bold\n"
        "[INPUT FONT ALIASES]\nArial*=Helvetica, Swiss\n"
        "[GCSGID]\n1269,850=C0H20000 ;Latin\n");

    EXPECT_TRUE(mapping.isOpen());
    const FOCA_CODEDFONTMAP* codedFont = mapping.getCodedFont(" x0h21000 ", false);
    ASSERT_NE(codedFont, nullptr);
    EXPECT_EQ(codedFont->characterSetName, "C0H20000");
    EXPECT_EQ(codedFont->codePageName, "T1V10500");
    EXPECT_EQ(mapping.getCodePage("T1V10500", false)->windowsCodePage, "ANSI");
    EXPECT_EQ(mapping.getCodePageUsingGID("500"), mapping.getCodePage("t1v10500", false));

    const FOCA_CHARACTERSET* charSet = mapping.getCharSet("C1H20000", false);
    ASSERT_NE(charSet, nullptr);
    EXPECT_EQ(charSet->fgid, "2304");
    EXPECT_EQ(charSet->height, 100);
    EXPECT_TRUE(charSet->underLine);
    EXPECT_EQ(mapping.getCharSet("CZH20000", false), nullptr) << "an outline name is compared only as written";

    const tagFOCA_FONTGROUP* group = mapping.getFontGroup("2304", false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->logicalName, "Helvetica");
    EXPECT_EQ(group->style, "SWISS");
    EXPECT_TRUE(group->italic);

    const tagFOCA_FONTNAME* font = mapping.getFontName("helvetica", false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontName, "Helvetica");
    EXPECT_THAT(names(font->aliases.get()), ElementsAre("Helvetica:helv.pfb", " Arial", "Swiss:swiss.pfb"));
    EXPECT_EQ(mapping.getFontName("Times", false)->fontName, "Times-Roman");

    EXPECT_EQ(mapping.getProcessFlag("C0H20000"), WOX_MD_CSR_FLAG::Reference);
    EXPECT_EQ(mapping.getCSRendering("C0N20000")->option, woxRenderingOption::Option2);
    EXPECT_EQ(mapping.getProcessFlag("C04200B0"), WOX_MD_CSR_FLAG::AFPFont);
    EXPECT_EQ(mapping.getProcessFlag(nullptr), WOX_MD_CSR_FLAG::Reference);

    EXPECT_THAT(texts(mapping.getBoldSuffixList()), ElementsAre("-B", "Bold"));
    EXPECT_THAT(texts(mapping.getItalicSuffixList()), ElementsAre("i", "-Italic", "-Oblique"));
    EXPECT_THAT(texts(mapping.getBoldItalicSuffixList()), ElementsAre("bi", "-BoldItalic", "-BoldOblique"));
    EXPECT_THAT(names(mapping.getInputFontAlias("ArialMT", false)->aliases.get()), ElementsAre("Helvetica", " Swiss"));
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID(1269, 850), "C0H20000");
}

TEST_F(MappingDef, ChoosesTheFontNameSectionsOfTheOutput) {
    const std::string lines =
        "[PDFFONT]\nA=PDF\n[FONT]\nB=Font\n[UNIXFONT]\nA=Unix\n[PC FONT]\nB=PC\n"
        "[AFPFONT]\nArial=CZH200,T1V10500\n";
    theIni().setCodedOutput("off");
    load(lines, OutputFormat::TIFF);
    EXPECT_EQ(mapping.getFontName("A", false)->fontName, "Unix");
    EXPECT_EQ(mapping.getFontName("B", false)->fontName, "PC");
    EXPECT_EQ(mapping.getAFPFontName("Arial", nullptr, WOX_FONT_WEIGHT::Regular, false, 0), nullptr);

    woxGlobalDSPool::getSingleton()->setMappingDef(nullptr);
    theIni().setCodedOutput("on");
    woxMappingDef& afp = theMappingDef();
    theIni().setOutputFormat(OutputFormat::AFP);
    ASSERT_TRUE(afp.load(theIni()));
    EXPECT_EQ(afp.getFontName("A", false), nullptr);
    EXPECT_NE(afp.getAFPFontName("Arial", nullptr, WOX_FONT_WEIGHT::Regular, false, 0), nullptr);
}

TEST_F(MappingDef, LetsAnEarlierDefaultLineHideLaterOnes) {
    load(
        "[CHARSET]\nDEFAULT=DEFAULT,80,0,0,0\nC0H20000=1,100,0,0,0\n[xfont]\nX0H21000=C0H20000,T1\n"
        "[CODEPG]\nDEFAULT=500,ANSI\nT1V10037=37,ANSI\nDEFAULT=273,ANSI\n");

    EXPECT_EQ(mapping.getCharSet("C0H20000", true)->name, "DEFAULT");
    EXPECT_EQ(mapping.getCharSet("C0H20000", false)->height, 100);
    EXPECT_EQ(mapping.getCodePage("T1V10037", true)->cpgid, "500");
    EXPECT_EQ(mapping.getCodePage("DEFAULT", false), nullptr);
    EXPECT_EQ(mapping.getCodedFont("X0H21000", true), nullptr) << "a header in lower case starts no section";
}

TEST_F(MappingDef, ReadsTheFlagsOfACharacterSetOnlyWhenTheyAreExactlyOne) {
    load("[CHARSET]\nC0A=1,120,0,1,1\nC0B=1,120,0,yes,1\nC0C=1,120,0, 1,1\nC0D=1,120.5,-3\n");
    EXPECT_TRUE(mapping.getCharSet("C0A", false)->strikeOver);
    EXPECT_TRUE(mapping.getCharSet("C0A", false)->underLine);
    EXPECT_FALSE(mapping.getCharSet("C0B", false)->strikeOver);
    EXPECT_FALSE(mapping.getCharSet("C0C", false)->strikeOver);
    EXPECT_EQ(mapping.getCharSet("C0D", false)->height, 120);
    EXPECT_EQ(mapping.getCharSet("C0D", false)->width, -3);
}

TEST_F(MappingDef, ReadsTheAFPFontLines) {
    theIni().setCodedOutput("off");
    load(
        "[AFPFONT]\nArial#10#bold#italic=XZH400,T1000850\nArial#light=CZH200,T1V10500\nArial#a#b#c#d=X1\n"
        "Arial=CZH200,T1,extra\nTimes#bold=CZN400\n",
        OutputFormat::AFP);
    // Without coded output the AFP output names fonts as the input does.
    EXPECT_EQ(mapping.getAFPFontName("Arial", "Arial", WOX_FONT_WEIGHT::Bold, true, 10), nullptr);

    woxGlobalDSPool::getSingleton()->setMappingDef(nullptr);
    theIni().setCodedOutput("on");
    startLog("1");
    woxMappingDef& afp = theMappingDef();
    ASSERT_TRUE(afp.load(theIni()));
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("Warning! Invalid entry (Arial#a#b#c#d=X1). Reason: Malformed key"));
    EXPECT_THAT(log, HasSubstr("Warning! Invalid entry (Arial=CZH200,T1,extra). Reason: Insufficient values"));

    const tagAFP_FONTNAME* boldItalic = afp.getAFPFontName(nullptr, "arial", WOX_FONT_WEIGHT::Bold, true, 10.7F);
    ASSERT_NE(boldItalic, nullptr);
    EXPECT_EQ(boldItalic->pointSize, 10);
    EXPECT_EQ(boldItalic->codedFontName, "XZH400");
    EXPECT_TRUE(boldItalic->outline);
    EXPECT_EQ(boldItalic->codePageName, "T1000850");

    const tagAFP_FONTNAME* light = afp.getAFPFontName(nullptr, "Arial", WOX_FONT_WEIGHT::Regular, false, 0);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->key, "Arial#light");
    EXPECT_EQ(light->characterSetName, "CZH200");
    EXPECT_EQ(afp.getAFPFontName("Times#bold", nullptr, WOX_FONT_WEIGHT::Regular, false, 12)->characterSetName,
              "CZN400")
        << "the whole key finds its line whatever the style";
}

TEST_F(MappingDef, AnswersAFPFontQuestionsAskedAgainAsTheLinesNowStand) {
    woxMappingDef lines;
    const auto line = [](std::string key, std::string typeface, float size, std::string characterSet) {
        tagAFP_FONTNAME made;
        made.key = std::move(key);
        made.typeface = std::move(typeface);
        made.pointSize = size;
        made.characterSetName = std::move(characterSet);
        return made;
    };
    const auto characterSetFor = [&lines](const char* key, const char* typeface, float size) -> std::string {
        const tagAFP_FONTNAME* found = lines.getAFPFontName(key, typeface, WOX_FONT_WEIGHT::Regular, false, size);
        return found ? found->characterSetName : "none";
    };
    lines.add(line("Arial#10", "Arial", 10, "C0A10"));
    lines.add(line("#12", "", 12, "C0E12"));

    struct Question {
        const char* key;
        const char* typeface;
        float size;
        const char* answer;
    };
    const Question questions[] = {
        {nullptr, "arial", 10.7F, "C0A10"},
        {nullptr, "arial", 12, "none"},
        {nullptr, "arial", 0, "C0A10"},
        {"ARIAL#10", nullptr, 12, "C0A10"},
        {nullptr, "", 12, "C0E12"},
        {nullptr, nullptr, 12, "none"},
        {"", "", 12, "C0E12"},
        {"", nullptr, 12, "none"},
        {nullptr, "arial", 10.7F, "C0A10"},
    };
    for (const Question& question : questions) {
        EXPECT_EQ(characterSetFor(question.key, question.typeface, question.size), question.answer)
            << (question.key ? question.key : "(no key)") << " / "
            << (question.typeface ? question.typeface : "(no typeface)") << " at " << question.size;
    }

    lines.add(line("Arial#12", "Arial", 12, "C0A12"));
    EXPECT_EQ(characterSetFor(nullptr, "arial", 12), "C0A12") << "a line added later answers a question asked before";
    EXPECT_EQ(characterSetFor(nullptr, "Arial", 10), "C0A10");
}

TEST_F(MappingDef, MapsGlobalIdsToCharacterSets) {
    load("[GCSGID]\n1269=C0H20000 ;Latin\nDEFAULT,DEFAULT=C0N20000\n1300,0=C0H30000\n1400=C0H20000 C0H30000\n");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID(1269, 255), "C0H20000");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID(255, 255), "C0N20000");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID(1300, 255), "C0H30000");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID(1400, 255), "");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID("1269", nullptr), "C0H20000");
    EXPECT_STREQ(mapping.getCharSetNamefromGCSGID("DEFAULT", "abc"), "C0N20000");
    EXPECT_EQ(mapping.getCharSetNamefromGCSGID("abc", nullptr), nullptr);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid value given for FGID, using default value\n"));
}

TEST_F(MappingDef, RaisesACatalogueErrorForABadLineAndStaysClosed) {
    const struct {
        const char* lines;
        const char* message;
    } cases[] = {
        {"[CHARSET]\nC0X=2309,abc,0\n", "E065: [CHARSET] Section: Missing or Invalid Font Height"},
        {"[CHARSET]\n  ;indented\n", "E065"},
        {"[CHARSET RENDERING]\nC0*=3\n", "E112: [CHARSET RENDERING] Section: Missing or Invalid Value"},
        {"[CHARSET RENDERING]\nC0*=0,5\n", "(C0*=0,5)"},
        {"[XFONT]\nX0A=C0A,T1\nx0a=C0B,T2\n", "E113: [XFONT] Section: Duplicate value (x0a=C0B,T2)"},
        {"[CHARSET]\nC?H20000=1,100,0,0,0\nC0H20000=1,120,0,0,0\n", "E113: [CHARSET]"},
        {"[FGID]\n ;a\n ;b\n", "E113: [FGID] Section: Duplicate value ( ;b)"},
        {"[CODEPG]\nT1=1,A\nT1=2,B\n", "E113: [CODEPG]"},
        {"[GCSGID]\n0=C0H20000\n", "E121: Invalid GCSGID entry (0)"},
        {"[GCSGID]\n1269=DEFAULT\n", "E122: Invalid entry in GCSGID Section of \"mapping.def\" (DEFAULT)"},
        {"[GCSGID]\n1269=\n", "E122: Invalid entry in GCSGID Section of \"mapping.def\" (1269=)"},
    };
    for (const auto& bad : cases) {
        woxGlobalDSPool::getSingleton()->setMappingDef(nullptr);
        dir.write("mapping.def", std::string("[CODEPG]\nT1GIG500=500,ANSI\n") + bad.lines);
        theIni().setMappingDefFileName("mapping.def");
        woxMappingDef& definition = theMappingDef();
        EXPECT_THAT(test::messageThrownBy([&] { definition.load(theIni()); }), HasSubstr(bad.message)) << bad.lines;
        EXPECT_FALSE(definition.isOpen());
        EXPECT_NE(definition.getCodePage("T1GIG500", false), nullptr) << "what was read before stays";
        EXPECT_THAT(console.take(), HasSubstr("Warning! Unable to read MappingDef file mapping.def\n"));
    }
}

// Without the default file the built-in mapping serves; a file that the settings name must be there.
TEST_F(MappingDef, StaysClosedWithoutTheDefaultFileRefusesANamedOneAndReadsOneByItsPath) {
    theIni().setCodePagePath(dir.path().c_str());
    theIni().setMappingDefFileName("mapping.def");
    EXPECT_FALSE(mapping.load(theIni()));
    EXPECT_FALSE(mapping.isOpen());

    theIni().setMappingDefFileName("missing.def");
    EXPECT_EQ(test::messageThrownBy([&] { mapping.load(theIni()); }),
              "E098: Unable to open file (" + dir / "missing.def" + "). Reason: No such file or directory");
    EXPECT_FALSE(mapping.isOpen());

    const std::string path = dir.write("other/fonts.def", "[CODEPG]\nT1=1,ANSI\n");
    theIni().setMappingDefFileName(path.c_str());
    EXPECT_TRUE(mapping.load(theIni()));
    EXPECT_NE(mapping.getCodePage("T1", false), nullptr);
}

TEST_F(MappingDef, ReadsALongLineWhole) {
    const std::string longName(1500, 'A');
    load("[INPUT FONT ALIASES]\nTimes=" + longName + ",X=Y\n[CODEPG]\nT1=1,ANSI\n");
    EXPECT_THAT(names(mapping.getInputFontAlias("Times", false)->aliases.get()), ElementsAre(longName, "X=Y"));
    EXPECT_EQ(mapping.getInputFontAlias("X", false), nullptr);
}

TEST_F(MappingDef, LogsTheFontSectionsAndForgetsThem) {
    load("[XFONT]\nX0A=C0A,T1\n[CHARSET]\nC0A=1,100,0,0,0\n[FGID]\n1=Helvetica,swiss,med,0\n[CODEPG]\nT1=1,ANSI\n");
    startLog("6");
    mapping.logAndRemoveFOCANode(theIni());
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("\n[XFONT]\n;xfont = characterset, codepage\nX0A=C0A,T1\n"));
    EXPECT_THAT(log, HasSubstr("C0A=1,100,0,0,0\n"));
    EXPECT_THAT(log, HasSubstr("1=Helvetica,SWISS,MED,0\n"));
    EXPECT_THAT(log, HasSubstr("\n[CODEPAGE]\n;codepage = cpgid, wincp\n\nT1=1,ANSI\n"));
    EXPECT_TRUE(mapping.isFOCALogged());
    EXPECT_EQ(mapping.getCodedFont("X0A", false), nullptr);
    EXPECT_EQ(mapping.getCodePage("T1", false), nullptr);
}

TEST_F(MappingDef, AddsAtRunTimeOnlyWhatIsMissing) {
    mapping.setOpen(true);
    EXPECT_TRUE(mapping.checkAndAddCharacterSet({"C?H20000", "1", 100, 0, false, false}));
    EXPECT_FALSE(mapping.checkAndAddCharacterSet({"c1h20000 ", "2", 120, 0, false, false}));
    EXPECT_TRUE(mapping.checkAndAddCharacterSet({"CZH20000", "3", 0, 0, false, false}));
    const FOCA_CHARACTERSET* first = mapping.getCharSet("C0H20000", false);
    for (int index = 0; index < 1000; ++index)
        mapping.add(tagFOCA_FONTGROUP{std::to_string(index), "Face", "SWISS", "MED", false});
    EXPECT_EQ(mapping.getCharSet("C0H20000", false), first) << "an entry stays where it is";
    EXPECT_EQ(mapping.getFontGroup("999", false)->logicalName, "Face");
}

}  // namespace
