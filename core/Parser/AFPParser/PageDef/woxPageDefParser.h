#pragma once

#include <memory>

#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/Parser/AFPParser/PageDef/woxAFPAEGParser.h"
#include "core/Parser/AFPParser/PageDef/woxAFPTripletParser.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "deplibs/wox/libafp/PageDef/ResPageDefinition.h"

class woxStream;

/// Reads a page definition, from Begin Page Map through End Page Map, into the AFP library's page definition, which
/// the line formatters then query. Its environment groups and triplets go through parsers of its own.
class woxPageDefParser : public woxResParser {
public:
    explicit woxPageDefParser(woxIni& settings);
    ~woxPageDefParser() override;

    void initialize() override;
    /// A `woxResPageDef`, without a definition when the data do not begin with a Begin Page Map.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    /// The caller keeps `stream`.
    std::unique_ptr<woxResPageDef> parse(woxStream* stream, ResLocation location, const char* physicalName);
    /// For mixed-mode data, with Begin Page Map just read from `input`, which is the shared stream. The result stays
    /// here, until the next page definition is read. Every failure passes.
    void parse(woxStructuredField* begin, woxIOStream* input);
    bool isSFTypeMatching(unsigned int typeId) const override;

    /// What the last page map from mixed-mode data held; null before one.
    wox::afp::ResPageDefinition* getPageDefinition() const { return definition_.get(); }

private:
    // The structure
    void pageMap(woxIOStream* input);
    void beginPageMap();
    void endPageMap();
    void parseDataMap(woxIOStream* input);
    void readDataMapField(woxStructuredField& next);
    void processBeginDataMap();
    void processEndDataMap();
    void parseActiveEnvironmentGroup();
    void parseTriplets(woxStructuredField* from, wox::afp::StructuredField* to);

    // The fields
    void processBeginDataMapTransmissionSubcase();
    void processEndDataMapTransmissionSubcase();
    void processDataMapTransmissionSubcaseDescriptor();
    void processLineDescriptorCount();
    void processLineDescriptor();
    void processFixedDataSize();
    void processFixedDataText();
    void processConditionalProcessControl();

    std::unique_ptr<woxAFPAEGParser> environments_;
    std::unique_ptr<woxAFPTripletParser> triplets_;
    std::unique_ptr<wox::afp::ResPageDefinition> definition_;
    wox::Ref<wox::afp::DataMap> dataMap_;
    unsigned lineNumber_ = 0;
};
