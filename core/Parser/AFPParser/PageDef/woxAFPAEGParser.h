#pragma once

#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"

class woxAFPTripletParser;

/// Reads the active environment group of a data map into the AFP library's group: its begin and end fields, the Map
/// Coded Font fields of format 1, the page descriptor and the text descriptor. The rest is only logged.
class woxAFPAEGParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    int open() override { return 0; }

    /// From the begin field, which has just been read, through the end field. Null when an argument is missing.
    wox::Ref<wox::afp::ActiveEnvironmentGroup> parse(woxStructuredField* begin, woxAFPTripletParser* triplets);

private:
    void initialize();
    void beginGroup();
    void readField(woxStructuredField& field);
    void mapCodedFont1();
    void pageDescriptor();
    void presentationTextDescriptor();
    void composedTextControl();
    void endGroup();

    woxAFPTripletParser* triplets_ = nullptr;
    wox::Ref<wox::afp::ActiveEnvironmentGroup> group_;
};
