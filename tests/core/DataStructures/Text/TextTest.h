#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/PoolTest.h"
#include "tests/support/StubResourceSource.h"

namespace test {

/// A page's font: the coded font X0ABC, of the raster character set C0H20000 and the code page T1V10500. It has "A",
/// "B" and the space.
class TextTest : public PoolTest {
protected:
    TextTest() {
        StubResourceSource::install();
        theIni().setIPSPageResolution(240);

        codePage.createAndInitMappingTable(256);
        codePage.setCharName(0xC1, "LA020000");
        codePage.setCharName(0xC2, "LB020000");
        codePage.setCharName(0x40, "SP010000");
        codePage.setFound(true);
        codePage.fillCodePageArray(theIni());

        characterSet = &add(std::make_unique<woxAFPFont>("C0H20000", nullptr));
        load(AfpFontBuilder::raster("C0H20000", characters));
        characterSet->setCharSetFound(true);
        characterSet->setCodePageFound(true);

        codedFont = &add(std::make_unique<woxAFPFont>("X0ABC"));
        codedFont->setCharacterSetName("C0H20000");
        codedFont->setCodePageName("T1V10500");
        codedFont->setCodedFontFound(true);

        mapped.setMappedRes(codedFont);
        mapped.setMappedCodePage(&codePage);
        mapped.setCodePageName("T1V10500");
    }

    static woxAFPFont& add(std::unique_ptr<woxAFPFont> font) {
        return static_cast<woxAFPFont&>(*theResources().add(std::move(font)));
    }

    void load(const AfpFontBuilder& builder) {
        const std::string bytes = builder.build();
        woxIOStream stream;
        stream.open(asBytes(bytes));
        woxAFPFontParser parser;
        parser.setName("C0H20000");
        characterSet->setIPFontRepresentation(parser.parseCharacterSet(&stream));
        characterSet->setCharacterSetName("C0H20000");
    }

    /// A run in the page's font.
    std::unique_ptr<woxTextObject> run(std::string_view readText, const char* text, const woxIni& settings = theIni()) {
        auto made = std::make_unique<woxTextObject>(settings, _woxFloatPoint{500, 700}, &mapped, readText.data(), text,
                                                    readText.size(), 0, 90, 0, 0);
        made->setAfpFont(codedFont);
        return made;
    }

    /// A run of 10 points in the font of PDF input.
    std::unique_ptr<woxTextObject> pdfRun(const char* text, const woxIni& settings = theIni()) {
        auto made = run(text, text, settings);
        made->setMappedFont(nullptr);
        made->setAfpFont(&pdfFont);
        made->setCurrentFontHeight(100);
        return made;
    }

    de::tarn::ips::FontResource& pdfResource() {
        if (!pdfFont.getFontResource()) pdfFont.setFontResource(std::make_unique<de::tarn::ips::FontResource>());
        return *pdfFont.getFontResource();
    }

    template <typename Action>
    std::string logOf(const char* level, Action action) {
        startLog(level);
        const size_t before = (std::fflush(theLog().getOutStreamHandle()), readFile(dir / "test.log").size());
        action();
        return finishLog().substr(before);
    }

    const std::vector<FontCharacter> characters = {{"LA020000", 12, {"#", "#", "#"}, "A"},
                                                   {"LB020000", 20, {"#", "#", "#", "#", "#"}, "B"},
                                                   {"SP010000", 7, {"."}, "space"}};
    woxCodePage codePage{"T1V10500", nullptr};
    woxMappedRes mapped{3, woxRes::ResType::Font, "X0ABC"};
    woxAFPFont pdfFont{WOX_RT_PDF};
    woxAFPFont* characterSet = nullptr;
    woxAFPFont* codedFont = nullptr;
};

inline bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != text.npos;
}

}  // namespace test
