#include "tests/core/Parser/PDFParser/PdfPageFile.h"

#include <fstream>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "tests/support/Paths.h"

namespace test {

int PdfPageFile::add(std::string body) {
    objects_.push_back(std::move(body));
    return static_cast<int>(objects_.size()) + 4;
}

int PdfPageFile::addStream(std::string_view dict, std::string_view data) {
    return add(pdfStream(dict, data));
}

std::string PdfPageFile::text(std::string_view resources, std::string_view content, std::string_view page) const {
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + std::string(resources) +
            " >> /Contents 4 0 R " + std::string(page) + " >>");
    pdf.addStream("", content);
    for (const std::string& object : objects_) pdf.add(object);
    return pdf.text();
}

PdfPageTest::PdfPageTest() {
    theIni().setCodePagePath((programPath("afpcp") + "/").c_str());
    theIni().setIPSPageResolution(72);
}

woxPDFPage* PdfPageTest::parse(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    // Each file is an input of its own, whose images are filed under its own object numbers.
    document.reset();
    parser.reset();
    theResources().deleteSpoolGlobalResList();
    parser = std::make_unique<woxPDFDocumentParser>();
    parser->setStreamType(woxStream::TYPE_FILE);
    parser->setFileName(path.c_str());
    parser->initialize();
    document = parser->parseFirst(nullptr);
    page = nullptr;
    if (document && document->getPageList() && document->getPageList()->getCount() > 0) {
        page = dynamic_cast<woxPDFPage*>(*document->getPageList()->begin());
    }
    return page;
}

std::vector<woxGraphicObject*> PdfPageTest::objects() const {
    std::vector<woxGraphicObject*> all;
    if (page && page->getObjectList()) {
        for (woxGraphicObject* object : *page->getObjectList()) all.push_back(object);
    }
    return all;
}

}  // namespace test
