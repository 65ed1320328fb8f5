#pragma once

#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

/// Turns the triplets of a page-definition field into triplets of the AFP library, from the field's read position
/// on. A triplet that it does not build is passed over with a warning, and so is one too short for its values; a
/// length byte below 2 ends the field's triplets.
class woxAFPTripletParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    int open() override { return 0; }

    /// The next triplet that it builds; null at the end of the field's triplets.
    wox::Ref<wox::afp::Triplet> fetchFirst(woxStructuredField* field) { return fetchTriplet(field); }
    wox::Ref<wox::afp::Triplet> fetchNext(woxStructuredField* field) { return fetchTriplet(field); }
    wox::Ref<wox::afp::Triplet> fetchTriplet(woxStructuredField* field);

    /// Adds every triplet that is left in `from` to `to`.
    void moveTriplets(woxStructuredField* from, wox::afp::StructuredField* to);
};
