#include "core/Builder/Index/woxXMLIndexImplementor.h"

#include "core/Base/woxUtils.h"

std::string woxXMLIndexImplementor::normalize(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '\'': escaped += "&apos;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += character;
        }
    }
    return escaped;
}

void woxXMLIndexImplementor::writeProlog() {
    print("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n");
    print("<!DOCTYPE Index SYSTEM \"Index.dtd\" >\r\n");
}

void woxXMLIndexImplementor::writeDocInfo(const char* outputFileName) {
    if (!outputFileName) return;
    writeProlog();
    print("<Index Doctype=\"%s\" DocName=\"%s\" PageCount=\"%d\" Size=\"%ld\">\r\n", outputFormatText(),
          normalize(listedName(outputFileName)).c_str(), totalPageCount(), woxUtils::getFileSize(outputFileName));
}

void woxXMLIndexImplementor::writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                                              const char* /*pageFileName*/) {
    if (type == ObjectType::Page) {
        print("\t<PageIndex Page=\"%s\">\r\n", normalize(orEmpty(name)).c_str());
        writeAttrs(attributes);
        print("\t</PageIndex>\r\n");
    } else if (type == ObjectType::PageGroup) {
        print("\t<PageGroupIndex PageGroup=\"%s\">\r\n", normalize(orEmpty(name)).c_str());
        writeAttrs(attributes);
        print("\t</PageGroupIndex>\r\n");
    }
}

void woxXMLIndexImplementor::writeAttrs(const woxAttributeList* attributes) {
    if (!attributes) return;
    const auto content = [](const char* text) { return normalize(text ? text : " "); };
    for (const woxAttributeElement* attribute : *attributes) {
        print("\t\t<Data>\r\n");
        print("\t\t\t<Name>%s</Name>\r\n", content(attribute->getAttributeName()).c_str());
        print("\t\t\t<Value>%s</Value>\r\n", content(attribute->getAttributeValue()).c_str());
        print("\t\t</Data>\r\n");
    }
}

void woxXMLIndexImplementor::writeDocCloseInfo() {
    print("</Index>\r\n");
}

void woxSPXMLIndexImplementor::writeDocInfo(const char* /*outputFileName*/) {
    writeProlog();
    print("<Index Doctype=\"%s\" PageCount=\"%d\" >\r\n", outputFormatText(), totalPageCount());
}

void woxSPXMLIndexImplementor::writeObjectIndex(const char* name, ObjectType type, const woxAttributeList* attributes,
                                                const char* pageFileName) {
    if (type != ObjectType::Page) return woxXMLIndexImplementor::writeObjectIndex(name, type, attributes, pageFileName);

    print("\t<PageIndex Page=\"%s\" Name=\"%s\" Size=\"%ld\">\r\n", normalize(orEmpty(name)).c_str(),
          normalize(listedName(pageFileName)).c_str(), woxUtils::getFileSize(pageFileName));
    writeAttrs(attributes);
    print("\t</PageIndex>\r\n");
}
