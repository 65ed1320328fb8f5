#include <string>
#include <vector>

#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxLinearBarcodeSymbols.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "tests/core/DataStructures/Document/DocumentFixture.h"
#include "tests/support/Process.h"

namespace {

using ResType = woxRes::ResType;

std::string recoded(const char* text, const char* codeSet) {
    return test::outputOf({"iconv", "-f", "UTF-8", "-t", codeSet}, text);
}

class Binding : public test::DocumentFixture {
protected:
    static woxMappedRes& mapFont(woxMedia& media, const char* name, uint16_t scheme = 0) {
        auto mapping = std::make_unique<woxMapCodedFont>();
        mapping->setCodePageNameReference("T1V10500");
        mapping->setEncodingSchemeForCodePage(scheme);
        auto entry = std::make_unique<woxMappedRes>(1, ResType::Font, name);
        entry->setMapCodedFont(std::move(mapping));
        woxMappedRes& added = *entry;
        media.addMappedRes(std::move(entry));
        return added;
    }

    static std::unique_ptr<woxTextObject> readText(const std::string& bytes, woxMappedRes* font = nullptr) {
        auto text = std::make_unique<woxTextObject>(theIni());
        text->setTextLen(static_cast<uint16_t>(bytes.size()));
        text->setOrgBytes(asBytes(bytes));
        text->setMappedFont(font);
        return text;
    }

    woxPtocaPage page{theIni()};
};

TEST_F(Binding, TranslatesTextByTheEncodingSchemeOfItsFont) {
    const struct {
        uint16_t scheme;
        std::string read, presented;
        int codePointLength;
    } cases[] = {
        {0, recoded("Hello", "IBM500"), "Hello", 1},
        {0x7200, recoded("Grüße €", "UTF-16BE"), recoded("Grüße €", "CP1252"), 2},
        {0x8200, recoded("Grüße €", "UCS-2BE"), recoded("Grüße €", "CP1252"), 2},
        {0x7200, recoded("Łódź 😀!", "UTF-16BE"), recoded(" ód   !", "CP1252"), 2},
        {0x6200, recoded("AB", "IBM500"), "AB", 2},
    };
    for (const auto& c : cases) {
        woxPtocaPage media{theIni()};
        media.addObject(readText(c.read, &mapFont(media, "C0H20000", c.scheme)));
        media.bind(theIni());

        EXPECT_EQ(media.getFirstText()->getText(), c.presented);
        EXPECT_EQ(media.getFirstText()->getCodePointLength(), c.codePointLength);
    }
}

TEST_F(Binding, MixedModePagesTranslateAndLineDataPagesDoNot) {
    woxMMDPage mixed{theIni()};
    woxIPSLPDPage lines{theIni()};
    for (woxMedia* media : std::initializer_list<woxMedia*>{&mixed, &lines}) {
        media->addObject(readText(recoded("A", "IBM500")));
        media->getFirstText()->setText("kept");
        media->bind(theIni());
        EXPECT_EQ(media->getFirstText()->getAfpFont(), theResources().get("DEFAULT", ResType::Font));
    }
    EXPECT_STREQ(mixed.getFirstText()->getText(), "A");
    EXPECT_STREQ(lines.getFirstText()->getText(), "kept");
}

TEST_F(Binding, ATextWithoutAnyFontStopsIt) {
    source.mappingOpen = false;
    page.addObject(readText("A"));
    try {
        page.bind(theIni());
        FAIL();
    } catch (const char* message) {
        EXPECT_STREQ(message, "Unable to allocate default font while binding text objects with used fonts");
    }
}

TEST_F(Binding, ACodedFontTakesOverTheAttributesOfItsCharacterSet) {
    theIni().setOutputFormat(OutputFormat::ASCII);
    auto* charSet = static_cast<woxAFPFont*>(theResources().get("C0H20000", ResType::Font));
    charSet->setHeight(120);
    charSet->setWidth(70);
    charSet->setBold(true);
    const woxMappedRes& coded = mapFont(page, "X0GT12");
    const woxMappedRes& neither = mapFont(page, "Q0GT12");
    page.bind(theIni());

    const auto* font = static_cast<woxAFPFont*>(coded.getMappedRes());
    EXPECT_EQ(font->getHeight(), 120);
    EXPECT_TRUE(font->isBold());
    EXPECT_STREQ(font->getPhysicalFileName(120)->characterSetName.get(), "C0H20000");
    EXPECT_STREQ(coded.getMappedCodePage()->getName(), "T1V10500");
    EXPECT_EQ(page.getMinFontWidth(), 70);
    EXPECT_EQ(neither.getMappedRes(), nullptr);
}

TEST_F(Binding, TheFileOfAnFGIDFontIsSoughtOnceForAllPages) {
    for (int n = 0; n < 3; ++n) {
        woxPtocaPage media{theIni()};
        woxMappedRes& entry = mapFont(media, "C0H20000");
        entry.setFGIDFont(true);
        media.bind(theIni());
        EXPECT_EQ(static_cast<woxAFPFont*>(entry.getMappedRes())->getHeight(), source.kDefaultHeight);
    }
    EXPECT_EQ(source.checked, std::vector<std::string>{"C0H20000"});
}

// A font by its global id goes by the name that the mapping gives the id: a coded font, as in the mapping files that
// users keep, binds as one.
TEST_F(Binding, AnFGIDFontNamedAsACodedFontBindsTheCodedFont) {
    woxMappedRes& coded = mapFont(page, "X0GT12");
    coded.setFGIDFont(true);
    page.bind(theIni());

    const auto* font = static_cast<const woxAFPFont*>(coded.getMappedRes());
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->getPhysicalFileName(static_cast<float>(font->getHeight()))->characterSetName.get(), "C0H20000");
    EXPECT_STREQ(coded.getMappedCodePage()->getName(), "T1V10500");
}

TEST_F(Binding, ScriptTextsGetTheFormThatTheyLackEvenAfterThePageWasBound) {
    page.bind(theIni());
    page.addSFObject(readText(recoded("Read", "IBM500")), true);
    auto presented = std::make_unique<woxTextObject>(theIni());
    presented->setText("Hi");
    presented->setTextLen(500);
    page.addSFObject(std::move(presented), false);

    page.bindScriptIncludedRes(theIni());

    EXPECT_STREQ(static_cast<woxTextObject*>(page.getBelowSFObjectsList()->getElementAt(0))->getText(), "Read");
    EXPECT_EQ(asText(static_cast<woxTextObject*>(page.getAboveSFObjectsList()->getElementAt(0))->getOrgBytes()),
              recoded("Hi", "IBM500"));
}

TEST_F(Binding, BarcodeTextsGetTheDefaultFontUnlessTheyNeedAnOCRFont) {
    const auto fontFor = [&](BarcodeType type) {
        auto text = readText("1");
        text->setCodedFontLocalId(0xFF);
        const woxTextObject* hri = text.get();
        auto symbol = std::make_unique<woxCODE39BarcodeSymbol>();
        symbol->setHRIText(std::move(text));
        woxBarcodeObject barcode{theIni()};
        barcode.setBarcodeType(type);
        barcode.addBarcodeSymbol(std::move(symbol));
        page.bindBarcodeHRIText(&barcode);
        return hri->getAfpFont();
    };

    startLog("1");
    EXPECT_EQ(fontFor(BarcodeType::Code39), theResources().get("DEFAULT", ResType::Font));
    EXPECT_EQ(fontFor(BarcodeType::EAN13), nullptr);
    EXPECT_TRUE(finishLog().ends_with("Warning! barcodes using OCR FGID fonts are not yet supported."));
}

TEST_F(Binding, MediumOverlaysSetTheMediumSizeAndColourDepth) {
    woxResOverlay& form = registerOverlay("FORM");
    form.setSize(1000, 2000);
    form.setResolution(1440);
    form.setColorDepth(24);
    woxResOverlay& unitless = registerOverlay("UNITLESS");
    unitless.setSize(200, 10);
    unitless.setResolution(0);

    page.addMediumInclRes(inclusion("FORM"));
    page.bindMediumRes(theIni());
    EXPECT_EQ(page.getMediumSize(), (tagSIZE{166, 333}));
    EXPECT_EQ(page.getColorDepth(), 24);

    page.addMediumInclRes(inclusion("UNITLESS"));
    page.bindMediumRes(theIni());
    EXPECT_EQ(page.getMediumSize(), (tagSIZE{200, 333}));
}

TEST_F(Binding, OverlaysThatIncludeEachOtherAreWrittenOnceWithTheRestOfThePage) {
    for (const auto& [name, other] : {std::pair{"A", "B"}, {"B", "A"}}) {
        woxResOverlay& overlay = registerOverlay(name);
        overlay.addInclRes(inclusion(other));
        overlay.addObject(line(*name == 'A' ? "a" : "b"));
    }
    page.addInclRes(inclusion("A"));
    page.addObject(line("own"));
    visitor.expands = true;

    startLog("2");
    page.bind(theIni());
    page.write(&visitor);

    EXPECT_NE(finishLog().find("Warning! Resource (A) includes itself"), std::string::npos);
    EXPECT_TRUE(visitor.take().ends_with(" b a own /offset /page"));
}

}  // namespace
