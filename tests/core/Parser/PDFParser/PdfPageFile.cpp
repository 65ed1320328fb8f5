#include "tests/core/Parser/PDFParser/PdfPageFile.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/General/woxIni.h"
#include "tests/support/Paths.h"

namespace test {

int PdfPageFile::add(std::string body) {
    objects_.push_back(std::move(body));
    return static_cast<int>(objects_.size()) + 4;
}

int PdfPageFile::addStream(std::string_view dict, std::string_view data) {
    return add("<< " + std::string(dict) + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
               std::string(data) + "\nendstream");
}

std::string PdfPageFile::text(std::string_view resources, std::string_view content, std::string_view page) const {
    std::vector<std::string> all = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + std::string(resources) +
            " >> /Contents 4 0 R " + std::string(page) + " >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + std::string(content) + "\nendstream",
    };
    all.insert(all.end(), objects_.begin(), objects_.end());
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < all.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + all[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(all.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(all.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string deflated(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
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
