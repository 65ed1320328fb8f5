#include "core/Builder/Index/woxRDFDescriptionIndexImplementor.h"

#include <libxml/encoding.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "core/Base/Config/woxIniRecords.h"

namespace {

constexpr char kInputEncoding[] = "ISO-8859-1";

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

bool start(xmlTextWriter* writer, const char* element) {
    return xmlTextWriterStartElement(writer, xml(element)) >= 0;
}

bool attribute(xmlTextWriter* writer, const char* name, const char* value) {
    return xmlTextWriterWriteAttribute(writer, xml(name), xml(value)) >= 0;
}

bool end(xmlTextWriter* writer) {
    return xmlTextWriterEndElement(writer) >= 0;
}

/// The outer element is only there to indent the description as the XMP packet has it.
std::string_view descriptionIn(std::string_view document) {
    const size_t first = document.find("  <rdf:Description");
    const size_t last = document.find("</RDF>", first);
    return last == document.npos ? std::string_view() : document.substr(first, last - first);
}

}  // namespace

void woxRDFDescriptionIndexImplementor::writeIndex(const char* /*outputFileName*/) {
    description_.clear();
    const auto hasAttributes = [](const CollectedIndex& index) {
        return index.attributes && !index.attributes->isEmpty();
    };
    if (std::ranges::none_of(indexes(), hasAttributes)) return;

    const woxHandle<xmlBuffer, xmlBufferFree> buffer(xmlBufferCreate());
    if (!buffer) return;
    xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
    woxHandle<xmlTextWriter, xmlFreeTextWriter> writer(xmlNewTextWriterMemory(buffer.get(), 0));
    if (!writer || !writeDocument(writer.get())) return;
    writer.reset();  // flushes
    description_ = descriptionIn(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())));
}

bool woxRDFDescriptionIndexImplementor::writeDocument(xmlTextWriter* writer) const {
    xmlTextWriterSetIndent(writer, 1);
    xmlTextWriterSetIndentString(writer, xml("  "));
    const bool begun = start(writer, "RDF") && start(writer, "rdf:Description") && attribute(writer, "rdf:about", "") &&
                       attribute(writer, "xmlns:zul", kOwnMetadataNamespace) && start(writer, "zul:IndexList") &&
                       start(writer, "rdf:Seq");
    if (!begun) return false;

    for (const CollectedIndex& index : indexes()) {
        if (!index.attributes) continue;
        for (const auto* item : *index.attributes)
            buildIndex(item->getAttributeName(), item->getAttributeValue(), writer);
    }
    return end(writer) && end(writer) && end(writer) && end(writer);
}

void woxRDFDescriptionIndexImplementor::buildIndex(const char* name, const char* value, xmlTextWriter* writer) {
    if (!start(writer, "rdf:li") || !attribute(writer, "rdf:parseType", "Resource")) return;
    if (writeSimpleElement(writer, "zul:Name", name) < 0 || writeSimpleElement(writer, "zul:Value", value) < 0) return;
    end(writer);
}

int woxRDFDescriptionIndexImplementor::writeSimpleElement(xmlTextWriter* writer, const char* element,
                                                          const char* text) {
    if (!writer || !element) return -1;
    const woxNullableText name = convertEncoding(element, kInputEncoding);
    const woxNullableText content = convertEncoding(text, kInputEncoding);
    return xmlTextWriterWriteElement(writer, xml(name.orElse(element)), xml(content.orElse(orEmpty(text))));
}

woxNullableText woxRDFDescriptionIndexImplementor::convertEncoding(const char* text, const char* encoding) {
    if (!text || std::strlen(text) >= INT_MAX / 2) return {};
    const woxHandle<xmlCharEncodingHandler, xmlCharEncCloseFunc> handler(xmlFindCharEncodingHandler(encoding));
    if (!handler || !handler->input) return {};

    const int length = static_cast<int>(std::strlen(text));
    int consumed = length;
    int produced = 2 * length + 1;
    std::string converted(static_cast<size_t>(produced), '\0');
    const int result = handler->input(reinterpret_cast<xmlChar*>(converted.data()), &produced, xml(text), &consumed);
    if (result < 0 || consumed != length) return {};
    converted.resize(static_cast<size_t>(produced));
    return converted;
}

std::unique_ptr<woxDocumentIndex> woxRDFDescriptionIndexImplementor::getIndex() {
    auto index = std::make_unique<woxRDFDescriptionIndex>();
    index->setData(xml(description_.c_str()), static_cast<long>(description_.size()));
    return index;
}
