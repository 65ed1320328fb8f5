#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "deplibs/wox/libafp/Neutral/Resource.h"
#include "deplibs/wox/libafp/PageDef/ConditionalProcessing.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"
#include "deplibs/wox/libafp/PageDef/PageDefFields.h"

namespace wox::afp {

/// A page definition: the data maps that place line data on pages, and the conditions that switch between them. The
/// reader fills it in the order of the resource; the line formatter then only asks it. It is never written.
class ResPageDefinition : public wox::Resource {
public:
    ResPageDefinition();
    ~ResPageDefinition() override;

    // These ignore null.
    void addBeginPageMap(BeginPageMap* field) { addStructuredField(field, Position::Back); }
    void addEndPageMap(EndPageMap* field) { addStructuredField(field, Position::Back); }
    void addStructuredField(StructuredField* field, Position position) { placeChild(field, position); }
    void addDataMap(DataMap* map);
    void addConditionalProcessing(ConditionalProcessingControl* control);

    /// The first of that name, ignoring case.
    DataMap* getDataMap(const char* name) const;
    /// Walks the data maps. After the last, `getNextDataMap` answers null once and then starts again.
    DataMap* getFirstDataMap();
    DataMap* getNextDataMap();
    size_t getDataMapCount() const { return dataMaps_.size(); }
    /// The first added with that identifier.
    ConditionalProcessingControl* getConditionalProcessingControl(uint16_t id) const;
    /// Makes every control forget the previous line.
    void resetCCP();

    int initialize() override;
    int finalize() override;
    int write(DataStream*, WriteMode, ResumePoint) override { return kRefused; }

private:
    static constexpr size_t kNoCursor = SIZE_MAX;

    std::vector<Ref<DataMap>> dataMaps_;
    size_t cursor_ = kNoCursor;
    std::vector<Ref<ConditionalProcessingControl>> controls_;
    /// Every line asks for its control.
    std::unordered_map<uint16_t, ConditionalProcessingControl*> controlsById_;
};

}  // namespace wox::afp
