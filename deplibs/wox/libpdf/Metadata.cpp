#include "deplibs/wox/libpdf/Metadata.h"

#include <cstdlib>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

namespace zpdf {
namespace {

constexpr std::string_view kPdfUANamespace = "http://www.aiim.org/pdfua/ns/id/";

std::string formatTime(std::time_t time, const char* pattern, char zoneSeparator) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, pattern, &local);
    const long minutes = std::labs(local.tm_gmtoff) / 60;
    return std::string(text, length) +
           formatText("%c%02ld%c%02ld", local.tm_gmtoff < 0 ? '-' : '+', minutes / 60, zoneSeparator, minutes % 60);
}

std::string escaped(std::string_view text) {
    std::string result;
    for (char c : toUtf8(decodeText(text))) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c;
        }
    }
    return result;
}

/// Nothing for empty content.
std::string element(const std::string& name, const std::string& content, const std::string& attributes = {}) {
    return content.empty() ? content : "<" + name + attributes + ">" + content + "</" + name + ">";
}

std::string property(const std::string& name, std::string_view text) {
    return element(name, escaped(text));
}

std::string languageProperty(const std::string& name, std::string_view text) {
    return element(name, element("rdf:Alt", element("rdf:li", escaped(text), " xml:lang=\"x-default\"")));
}

std::string namespaceAttribute(const std::string& prefix, std::string_view uri) {
    return " xmlns:" + prefix + "=\"" + std::string(uri) + '"';
}

std::string description(const std::string& prefix, std::string_view uri, const std::string& properties) {
    return element("rdf:Description", properties, " rdf:about=\"\"" + namespaceAttribute(prefix, uri)) + '\n';
}

std::string identification(const std::string& prefix, const Conformance& standard) {
    return property(prefix + ":part", std::to_string(standard.part)) + property(prefix + ":amd", standard.amendment) +
           property(prefix + ":corr", standard.corrigendum);
}

/// PDF/A predates PDF/UA, so a file that claims both must declare the PDF/UA identification as an extension.
std::string withPdfUASchema(std::string schemas) {
    const std::string resource = " rdf:parseType=\"Resource\"";
    const auto declare = [&](const char* name, const char* type, const char* meaning) {
        return element("rdf:li",
                       property("pdfaProperty:name", name) + property("pdfaProperty:valueType", type) +
                           property("pdfaProperty:category", "internal") +
                           property("pdfaProperty:description", meaning),
                       resource);
    };
    const std::string properties = declare("part", "Integer", "Part of ISO 14289") +
                                   declare("amd", "Text", "Amendment") + declare("corr", "Text", "Corrigendum");
    const std::string schema =
        element("rdf:li",
                property("pdfaSchema:schema", "PDF/UA identification schema") +
                    property("pdfaSchema:namespaceURI", kPdfUANamespace) + property("pdfaSchema:prefix", "pdfuaid") +
                    element("pdfaSchema:property", element("rdf:Seq", properties)),
                resource);

    constexpr std::string_view kList = "<rdf:Bag>";
    if (const size_t list = schemas.find(kList); list != std::string::npos) {
        return schemas.insert(list + kList.size(), schema);
    }
    const std::string base = "http://www.aiim.org/pdfa/ns/";
    return schemas + element("rdf:Description", element("pdfaExtension:schemas", element("rdf:Bag", schema)),
                             " rdf:about=\"\"" + namespaceAttribute("pdfaExtension", base + "extension/") +
                                 namespaceAttribute("pdfaSchema", base + "schema#") +
                                 namespaceAttribute("pdfaProperty", base + "property#"));
}

std::string generalDescriptions(const Metadata& metadata) {
    const std::string created = formatTime(metadata.created, "%Y-%m-%dT%H:%M:%S", ':');
    return description("dc", "http://purl.org/dc/elements/1.1/",
                       property("dc:format", "application/pdf") + languageProperty("dc:title", metadata.title) +
                           element("dc:creator", element("rdf:Seq", property("rdf:li", metadata.author))) +
                           languageProperty("dc:description", metadata.subject)) +
           description("pdf", "http://ns.adobe.com/pdf/1.3/",
                       property("pdf:Keywords", metadata.keywords) + property("pdf:Producer", metadata.producer)) +
           description("xmp", "http://ns.adobe.com/xap/1.0/",
                       property("xmp:CreatorTool", metadata.creator) + property("xmp:CreateDate", created) +
                           property("xmp:ModifyDate", created)) +
           description("xmpMM", "http://ns.adobe.com/xap/1.0/mm/",
                       property("xmpMM:DocumentID", metadata.uuid.empty() ? "" : "uuid:" + metadata.uuid));
}

}  // namespace

Value dateValue(std::time_t time) {
    return Value::bytes(formatTime(time, "D:%Y%m%d%H%M%S", '\'') + '\'');
}

Dict informationDictionary(const Metadata& metadata) {
    return Dict()
        .setText("Title", metadata.title)
        .setText("Author", metadata.author)
        .setText("Subject", metadata.subject)
        .setText("Keywords", metadata.keywords)
        .setText("Creator", metadata.creator)
        .setText("Producer", metadata.producer)
        .set("CreationDate", dateValue(metadata.created))
        .set("ModDate", dateValue(metadata.created));
}

std::string xmpPacket(const Metadata& metadata, const std::optional<Conformance>& pdfA,
                      const std::optional<Conformance>& pdfUA) {
    std::string descriptions = '\n' + generalDescriptions(metadata);
    if (pdfA) {
        descriptions +=
            description("pdfaid", "http://www.aiim.org/pdfa/ns/id/",
                        identification("pdfaid", *pdfA) + property("pdfaid:conformance", upperCase({&pdfA->level, 1})));
    }
    descriptions += pdfA && pdfUA ? withPdfUASchema(metadata.extensionSchemas) : metadata.extensionSchemas;
    if (pdfUA) descriptions += description("pdfuaid", kPdfUANamespace, identification("pdfuaid", *pdfUA));
    descriptions += metadata.descriptions;

    const std::string rdf =
        element("rdf:RDF", descriptions, namespaceAttribute("rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"));
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" +
           element("x:xmpmeta", rdf, namespaceAttribute("x", "adobe:ns:meta/")) + "\n<?xpacket end=\"w\"?>";
}

}  // namespace zpdf
