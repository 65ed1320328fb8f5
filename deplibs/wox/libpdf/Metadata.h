#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

/// The identification of a standard that the file claims to follow.
struct Conformance {
    int part = 1;
    char level = 'B';         ///< PDF/A only.
    std::string amendment;    ///< "number:year", or empty.
    std::string corrigendum;  ///< Likewise.
};

/// What a document says of itself. The information dictionary and the XMP packet are made from the same values,
/// so they agree. Empty texts are left out.
struct Metadata {
    std::string title, author, subject, keywords, creator, producer;
    std::time_t created = 0;
    std::string uuid;
    /// Whole `rdf:Description` elements in UTF-8: the PDF/A extension schemas, and the properties they declare.
    std::string extensionSchemas, descriptions;
};

Dict informationDictionary(const Metadata& metadata);
std::string xmpPacket(const Metadata& metadata, const std::optional<Conformance>& pdfA,
                      const std::optional<Conformance>& pdfUA);
/// A date in PDF's notation, in local time with its offset.
Value dateValue(std::time_t time);

}  // namespace zpdf
