#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResourceNameMapper.h"
#include "tests/support/Console.h"
#include "tests/support/PoolTest.h"
#include "tests/support/StubResourceSource.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using enum woxRes::ResType;

class Registry : public test::PoolTest {
protected:
    static std::unique_ptr<woxRes> font(const char* name) {
        auto made = std::make_unique<woxAFPFont>(name, nullptr);
        made->setName(name);
        return made;
    }

    static void addOverlayAlias(const char* name, const char* alias) {
        auto entry = std::make_unique<woxOverlayAliasName>();
        entry->setResourceName(name);
        entry->setAliasName(alias);
        woxGlobalDSPool::getSingleton()->getResourceNameMapper()->addAliasName(std::move(entry));
        theIni().setWOXNOP(true);
    }

    void storeOverlay(const char* file, const char* name) {
        source.files[file] = [name] { return std::make_unique<woxResOverlay>(name); };
    }

    test::StubResourceSource& source = test::StubResourceSource::install();
    woxGlobalRes& registry = theResources();
};

TEST_F(Registry, LoadsAResourceOncePerInput) {
    storeOverlay("O1FORM", "O1FORM");
    const woxCodePage* winAnsi = registry.getWinAnsiCP();

    woxRes* overlay = registry.get("O1FORM", Overlay);
    ASSERT_TRUE(overlay && overlay->isFound());
    EXPECT_EQ(registry.get("o1form", Overlay), overlay);
    EXPECT_EQ(registry.getCount(), 1);

    registry.deleteSpoolGlobalResList();
    EXPECT_EQ(registry.getCount(), 0);
    EXPECT_TRUE(registry.get("O1FORM", Overlay)->isFound());
    EXPECT_THAT(source.sought, ElementsAre("O1FORM", "O1FORM"));
    EXPECT_EQ(registry.getWinAnsiCP(), winAnsi);
}

TEST_F(Registry, SeeksAMissingResourceOnceAndKeepsAPlaceholder) {
    for (const auto type : {Overlay, PageSegment, Font, CodePage, FormDef, GOCA, ObjectContainer}) {
        source.sought.clear();
        woxRes* placeholder = registry.get("C1MISS", type);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->getType(), type);
        EXPECT_FALSE(placeholder->isFound());
        EXPECT_STREQ(placeholder->getPhysicalName(), "C1MISS");
        EXPECT_EQ(registry.get("C1MISS", type), placeholder);
        EXPECT_THAT(source.sought, ElementsAre("C1MISS"));
    }
}

TEST_F(Registry, StrictModeFailsForMissingResourcesButNeverForTheDefaults) {
    registry.get("S1MISS", PageSegment);
    theIni().setStrict("on");

    EXPECT_EQ(test::messageThrownBy([&] { registry.get("O1MISS", Overlay); }),
              "E084: Required Resource (O1MISS) of Type (Overlay) not Found");
    EXPECT_EQ(registry.getResource("O1MISS", Overlay), nullptr);
    EXPECT_THAT(test::messageThrownBy([&] { registry.get("S1MISS", PageSegment); }), HasSubstr("(Page Segment)"));
    EXPECT_EQ(registry.get("T1NOFONT", Font), nullptr);

    for (const auto type : {Font, CodePage}) {
        const woxRes* first = registry.get("DEFAULT", type);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(registry.get("default", type), first);
    }
}

TEST_F(Registry, ReadsTheSettingsItWasMadeWith) {
    woxIni strict;
    strict.setStrict("on");
    woxGlobalRes own(strict, std::make_unique<test::StubResourceSource>());

    EXPECT_THAT(test::messageThrownBy([&] { own.get("O1MISS", Overlay); }), HasSubstr("E084"));
    EXPECT_FALSE(registry.get("O1MISS", Overlay)->isFound()) << "the pool's settings are not strict";
}

TEST_F(Registry, HasNoDefaultFontWithoutAMappingDefinition) {
    source.mappingOpen = false;
    EXPECT_EQ(registry.get("DEFAULT", Font), nullptr);
}

TEST_F(Registry, PrefersInlineResourcesAndThenTheFirstRegistered) {
    const woxRes* first = registry.add(std::make_unique<woxResOverlay>("O1"));
    const woxRes* second = registry.add(std::make_unique<woxResOverlay>("O1"));
    EXPECT_EQ(registry.getResource("O1", Overlay), first);
    EXPECT_TRUE(registry.remove(first));
    EXPECT_EQ(registry.getResource("O1", Overlay), second);

    auto own = std::make_unique<woxResOverlay>("O1");
    own->setInline(true);
    const woxRes* inlined = registry.add(std::move(own));
    EXPECT_EQ(registry.getResource("O1", Overlay), inlined);
}

TEST_F(Registry, MatchesFontsWhateverTheirSecondCharacter) {
    const struct {
        std::vector<const char*> registered;
        const char* request;
        const char* expected;
    } cases[] = {
        {{"C1H200B0", "C0H200B0", "C2H200B0"}, "c0h200b0", "C0H200B0"},
        {{"C1H200B0", "C2H200B0"}, "C0H200B0", "C2H200B0"},
        {{"C1H200B0"}, "C0H200B0LONG", "C1H200B0"},
        {{"C1H200B0LONG"}, "C0H200B0LONG", nullptr},
        {{"C1H200B0", "C1H300B0"}, "C0H2*", "C1H200B0"},
        {{"C1H200B1", "X0H200B0"}, "C0H200B0", nullptr},
    };
    for (const auto& each : cases) {
        registry.deleteSpoolGlobalResList();
        for (const char* name : each.registered) registry.add(font(name));
        const woxRes* found = registry.getResource(each.request, Font);
        EXPECT_STREQ(found ? found->getName() : nullptr, each.expected) << each.request;
    }
}

TEST_F(Registry, LoadsByAliasAndNeverFollowsAPath) {
    storeOverlay("O4711", "O1FORM");
    addOverlayAlias("O1FORM", "O4711");
    addOverlayAlias("O1EVIL", "../secret");

    EXPECT_TRUE(registry.get("O1FORM", Overlay)->isFound());
    EXPECT_FALSE(registry.get("O1EVIL", Overlay)->isFound());
    EXPECT_FALSE(registry.get("../O1", Overlay)->isFound());
    EXPECT_THAT(source.sought, ElementsAre("O4711"));
    EXPECT_EQ(woxGlobalQFM().get("../C0", theIni()), nullptr);
}

TEST_F(Registry, NeverReadsACodePageFileOutsideItsDirectory) {
    std::filesystem::create_directory(dir / "cp");
    test::writeFile(dir / "out.cp", "LA020000 C1 0041 41\n");
    theIni().setCodePagePath((dir / "cp/").c_str());

    EXPECT_EQ(static_cast<woxCodePage*>(registry.get("../out", CodePage))->getMapFileName(), nullptr);
    EXPECT_EQ(registry.getCodePage("../out")->getMapFileName(), nullptr);
}

TEST_F(Registry, FindsMediumMapsThroughTheirFormDefinition) {
    source.files["F1FORM"] = [this] {
        for (const char* name : {"F1FORM", "BACK"}) registry.add(std::make_unique<woxMediumMap>(name))->setFound(true);
        return std::make_unique<woxFORMDEF>("F1FORM");
    };
    woxRes* front = registry.get("F1FORM", MediumMap);
    ASSERT_TRUE(front && front->isFound());

    const auto next = [&] { return registry.getNextRes(MediumMap, woxResLocation::External); };
    EXPECT_EQ(next(), front);
    EXPECT_STREQ(next()->getName(), "BACK");
    EXPECT_EQ(next(), nullptr);
    EXPECT_EQ(next(), front);

    registry.remove(front);
    EXPECT_EQ(registry.get("F1FORM", MediumMap), nullptr);
    registry.deleteSpoolGlobalResList();
    const woxRes* only = registry.add(std::make_unique<woxMediumMap>("ONLY"));
    EXPECT_EQ(next(), only);
}

TEST_F(Registry, TakesTheCodePageIdFromTheName) {
    const std::pair<const char*, const char*> cases[] = {
        {"T1000500", "500"}, {"T1V10037", "37"}, {"T1GI0395", "395"}, {"T10361SS", "361"},
        {"T10000SS", ""},    {"T1D500", ""},     {"T1D512", ""},      {"T1V1037", "37"},
        {"DEFAULT", ""},     {"T1    5A", ""},   {"T1  123A", ""},
    };
    for (const auto& [name, id] : cases) {
        woxCodePage codePage(name, "");
        woxGlobalRes::fillAttrUsingName(&codePage);
        EXPECT_STREQ(orEmpty(codePage.getCPGID()), id) << name;
    }
}

TEST_F(Registry, ReadsAdobeStandardFromThePDFStandardFile) {
    test::writeFile(dir / "pdfstandard.cp", "quoteright 27 2019 27\n");
    theIni().setCodePagePath((dir / "").c_str());

    woxCodePage* codePage = registry.getCodePage("AdobeStandard");
    EXPECT_STREQ(codePage->getCharName(0x27), "quoteright");
    EXPECT_EQ(registry.getCodePage("adobestandard"), codePage);
}

TEST_F(Registry, GivesEachEncodingNameOneCodePageWhateverItsCase) {
    woxCodePage* winAnsi = registry.getCodePage("WinAnsi");
    woxCodePage* macRoman = registry.getCodePage("MacRoman");
    ASSERT_TRUE(winAnsi && macRoman);
    EXPECT_NE(winAnsi, macRoman);
    const std::pair<const char*, woxCodePage*> asked[] = {
        {"MacRoman", macRoman}, {"WinAnsi", winAnsi},   {"WinAnsi", winAnsi},
        {"winansi", winAnsi},   {"MACROMAN", macRoman}, {"WinAnsi", winAnsi},
    };
    for (const auto& [name, codePage] : asked) EXPECT_EQ(registry.getCodePage(name), codePage) << name;
}

TEST_F(Registry, PairsACharacterSetWithItsCodePage) {
    source.files["C0H200B0"] = [] { return font("C0H200B0"); };
    _woxCSAndCPReference pair;
    registry.getCharSetAndCodePage("C0H200B0", "T1V10037", &pair);

    ASSERT_TRUE(pair.charSet && pair.codePage);
    EXPECT_TRUE(pair.charSet->isFound());
    EXPECT_FALSE(pair.charSet->isCodePageFound());
    EXPECT_EQ(pair.charSet->getMappedCodePage(), pair.codePage);
    EXPECT_STREQ(pair.charSet->getCodePageName(), "T1V10037");
    EXPECT_EQ(source.filled.at("C0H200B0"), woxMappingSections::ForCharacterSet);
}

TEST_F(Registry, RegistersAnFGIDFontUnderTheRequestedName) {
    woxRes* made = registry.getFont("C0FGID11", woxGlobalRes::kFGIDFont, "11");
    EXPECT_STREQ(made->getName(), "C0FGID11");
    EXPECT_FALSE(made->isFound());
    EXPECT_EQ(registry.getFont("C0FGID11", woxGlobalRes::kFGIDFont, "11"), made);
    EXPECT_THAT(source.sought, IsEmpty());
}

TEST_F(Registry, NamesDataObjectFontsByTypefaceAndHeight) {
    woxAFPFont* arial = registry.getDataObjectFont("Arial", woxGlobalRes::kTrueTypeFont, 12, 6);
    EXPECT_STREQ(arial->getName(), "F1219E19");
    EXPECT_EQ(arial->getFontData(), registry.getResource("Arial", ObjectContainer));
    EXPECT_FALSE(arial->isFound());

    EXPECT_EQ(registry.getDataObjectFont("Arial", woxGlobalRes::kTrueTypeFont, 12, 9), arial);
    EXPECT_EQ(arial->getWidth(), 60);
    EXPECT_NE(registry.getDataObjectFont("Arial", woxGlobalRes::kTrueTypeFont, 13, 6), arial);
    EXPECT_EQ(registry.getDataObjectFont("Arial", 3, 12, 6), nullptr);
    EXPECT_THROW(registry.getDataObjectFont("", woxGlobalRes::kTrueTypeCollection, 12, 6), const char*);
}

TEST_F(Registry, TellsPDFFontsApartByTheirWholeNumber) {
    const auto request = [&](const char* name, float size) {
        return registry.getFontResource(name, "ABCDEF+Arial", "Arial", false, false, size, true);
    };
    woxAFPFont* twelve = request("12", 100);
    EXPECT_NE(request("13", 100), twelve);
    EXPECT_EQ(request("12", 80.9f), twelve);
    EXPECT_EQ(twelve->getHeight(), 80);
    EXPECT_TRUE(twelve->isPDFFont());
}

TEST_F(Registry, KeepsAScriptFontAndItsPartsWhileTextUsesIt) {
    theIni().setStrict("on");
    _woxCSAndCPReference first;
    _woxCSAndCPReference second;
    woxAFPFont* coded = registry.getCodedFont("X0T055N0", &first, false);
    ASSERT_TRUE(coded && first.charSet && first.codePage);
    EXPECT_EQ(coded->getId(), 501);
    EXPECT_EQ(registry.getCodedFont("X0T055N0", &second, false), coded);
    EXPECT_TRUE(second.charSet == first.charSet && second.codePage == first.codePage);
    EXPECT_EQ(registry.getCodedFont("X0T055N0", &second, true)->getId(), 1001);

    registry.getCharSetAndCodePage2("C0UNUSED", "T1V10273", &second, false);
    coded->incrementReferenceCount(1);
    registry.resetSFDocumentList();
    EXPECT_EQ(registry.getResourceFromSFDocumentList("C0H20000", Font), first.charSet);
    EXPECT_EQ(registry.getResourceFromSFDocumentList("T1V10500", CodePage), first.codePage);
    EXPECT_EQ(registry.getResourceFromSFDocumentList("C0UNUSED", Font), nullptr);
    EXPECT_EQ(registry.getResourceFromSFDocumentList("T1V10273", CodePage), nullptr);

    coded->decrementReferenceCount(1);
    registry.resetSFDocumentList();
    EXPECT_EQ(registry.getResourceFromSFDocumentList("X0T055N0", Font), nullptr);
    EXPECT_EQ(registry.getResourceFromSFDocumentList("T1V10500", CodePage), nullptr);
}

/// Notes the moment of its own end. `made` is what the base is made with.
template <typename Base>
struct Mortal : Base {
    template <typename... Made>
    Mortal(std::vector<std::string>& ended, const char* label, const Made&... made)
        : Base(made...), ended(ended), label(label) {}
    ~Mortal() override { ended.push_back(label); }

    std::vector<std::string>& ended;
    const char* label;
};

TEST_F(Registry, DeletesEveryHolderOfTextBeforeAnyFont) {
    std::vector<std::string> ended;
    const auto readInput = [&] {
        registry.addResourceToSFGlobalList(std::make_unique<Mortal<woxAFPFont>>(ended, "font"));
        registry.add(std::make_unique<Mortal<woxResGOCA>>(ended, "graphics"));
    };
    readInput();
    registry.deleteSpoolGlobalResList();
    EXPECT_THAT(std::exchange(ended, {}), ElementsAre("graphics", "font"));

    registry.addPageToSFGlobalList(std::make_unique<Mortal<woxPtocaPage>>(ended, "page", theIni()));
    readInput();
    registry.deleteSpoolGlobalResList();
    EXPECT_THAT(ended, IsEmpty()) << "the script's page may point to them";

    readInput();
    woxGlobalDSPool::destroy();
    EXPECT_THAT(ended, ElementsAre("page", "graphics", "graphics", "font", "font"));
}

TEST_F(Registry, ListsResourcesInTheLogWithTheirNamesAsTheyStand) {
    startLog("OLY,PSEG");
    auto* overlay = static_cast<woxResOverlay*>(registry.get("O1%n%s", Overlay));
    overlay->addMappedRes(std::make_unique<woxMappedRes>(1, Font, "C0H200B0"));
    overlay->addInclRes(std::make_unique<woxIncludedRes>(_woxFloatPoint{10, 20}, nullptr, "S1LOGO", PageSegment));
    registry.printShortForms();
    registry.printShortForms();
    registry.printProcessResourceInfo();

    const std::string log = finishLog();
    const std::string newLine = "\r\n" + std::string(28, ' ');
    EXPECT_EQ(log.find("Expansion"), log.rfind("Expansion"));
    EXPECT_THAT(log, HasSubstr("Listing:\r\n" + std::string(56, '=') + "\r\nOLY:Overlay"));
    EXPECT_THAT(log, HasSubstr("\r\nOLY:   Name         Inline  Attributes"
                               "\r\n       O1%n%s(*)    No      "
                               "Mapped Resources={Type=CFNT Id=1 CHS=C0H200B0 CDP=NULL Bounded=No} " +
                               newLine + "Medium Included Resources=None" + newLine +
                               "Included Resources= {Type=PSEG Name=S1LOGO   Position=(10.00  ,20.00  ) }\r\n"
                               "\r\nPSEG:None"));
}

TEST_F(Registry, PrintsAResourceWithoutAliasOnTheConsole) {
    auto named = std::make_unique<woxResOverlay>("O1%n%s");
    named->setAliasName("O1ALIAS");
    named->setFound(true);
    woxResList list;
    list.add(std::move(named));
    list.add(std::make_unique<woxResOverlay>("O1PLAIN"));

    test::ConsoleCapture console;
    woxGlobalRes::print(&list);
    EXPECT_EQ(console.take(), "Name: O1%n%s Alias: O1ALIAS\nName: O1PLAIN Alias:  not found\n");
}

}  // namespace
