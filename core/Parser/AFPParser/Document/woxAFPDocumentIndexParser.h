#pragma once

#include "core/Parser/AFPParser/woxAFPParser.h"

class woxStream;

/// Reads a document index into the index registry: an entry for each Index Element, with the attributes of the Tag
/// Logical Elements that belong to it.
///
/// Each `parse` gives 0 when it met a Begin Document Index, and else -1. The end of a file ends the index too.
class woxAFPDocumentIndexParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    static constexpr int kNoIndex = -1;

    Type getType() const override { return Type::DocumentIndex; }
    void initialize() {}
    int close() { return 0; }

    // These three open `pmIOStream` on the index, and close it again. A stream stays the caller's.
    int parse(const char* fileName);
    int parse(woxStream* stream);
    int parse(woxByteSpan data);
    /// From a field of `pmIOStream` on.
    int parse(woxStructuredField* first);
    /// From the current field on.
    int parse();

private:
    int parseOpenedInput();
    void processBeginDocumentIndex();
    void processEndDocumentIndex();
    void processIndexElement();
    void processTagLogicalElement();
};
