#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/Base/woxException.h"
#include "core/Builder/PDF/woxPDFVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace test {

/// A letter-size page at 240 units per inch, written by a PDF output into the test's directory. The settings file
/// lies beside the program, with the profile and fonts that PDF/A needs.
class PDFOutput : public TextTest {
protected:
    PDFOutput() {
        woxStatistic::reInitialize();
        theIni().setOutputFilePath((dir.path() + "/").c_str());
        theIni().setOPFileCreationMode("DOC");
        theIni().setINIFilePath(programPath("").c_str());
        theIni().setExtFontDir(programPath("extfont").c_str());
        page.getMedia().setSize(2040, 2640);
        page.getMedia().setResolution(240);
    }

    /// A run of "AB" at an absolute position, in the page's units.
    std::unique_ptr<woxTextObject> placedRun(float x, float y, uint16_t rotation = 0) {
        auto made = run("\xC1\xC2", "AB");
        made->setIAbsolute(true);
        made->setBAbsolute(true);
        made->setAbsolutePos(x, y);
        made->setIAxisRot(rotation);
        made->setBAxisRot(static_cast<uint16_t>((rotation + 90) % 360));
        made->setCurrentFontHeight(120);
        made->fillCodePageUsedChar();
        return made;
    }

    /// The character set can no longer be found, so its texts take a substitute font.
    void loseCharacterSet() { characterSet->setCharSetFound(false); }

    /// Fails the test, and gives no name, when the output raises an error.
    template <typename Draw>
    std::string writeOnePage(woxPDFVisitor& visitor, Draw draw) {
        try {
            visitor.initializeDoc(&document);
            visitor.setPageCount(1);
            visitor.initializePage(&page);
            visitor.writeWatermark();
            draw(visitor);
            visitor.finalizePage();
            visitor.finalizeDoc();
            visitor.setExceptionProcess(false);
            visitor.cleanup();
        } catch (woxException* caught) {
            const std::unique_ptr<woxException> error(caught);
            ADD_FAILURE() << error->getExceptionMessage();
            return {};
        }
        return orEmpty(visitor.getOutputFileName());
    }

    /// The findings of a PDF/A-1b validator; empty for a file that conforms.
    static std::string pdfA1bFindings(const std::string& path) { return test::pdfA1bFindings(path); }

    woxDocument document{theIni(), "bills", woxDocument::kParsedDocType};
    woxPtocaPage page{theIni()};
};

}  // namespace test
