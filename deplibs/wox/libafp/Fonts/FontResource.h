#pragma once

#include <ctime>
#include <string>

#include "deplibs/wox/libafp/Resources/Resource.h"
#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace wox::afp {

/// The eight-character id under which character set and code page both know a glyph. A shorter name gets a digit
/// for its letter case and zeros in front: "space" becomes "100space". Empty for no name.
std::string gcgidOfGlyph(const char* glyphName);

/// What a character set and a code page share: a begin field that can say where and when they were made. The
/// setters do nothing before `initialize`. Such a resource is written once.
class FontResource : public Resource {
public:
    void setTimeStamp(const std::time_t* time, LDTSTriplet::TimeStampType type) {
        describe(make<LDTSTriplet>(time, type));
    }
    void setResourceManagementInfo(RMTTriplet::ResClassFlag flag) { describe(make<RMTTriplet>(flag)); }
    void setFontResourceManagementInfo(int engineeringChange, const TimeStamp& time) {
        describe(make<FRMTTriplet>(engineeringChange, time));
    }
    void setOriginIdentifier(const char* host, const char* media, const char* dataSet,
                             OOITriplet::FormatQualifier qualifier) {
        describe(make<OOITriplet>(host, media, dataSet, qualifier));
    }

protected:
    /// Takes the begin field, which is among the children from now on.
    void begin(StructuredField* field);

private:
    void describe(Triplet* triplet) {
        if (begin_) begin_->addTriplet(triplet);
    }

    Ref<StructuredField> begin_;
};

}  // namespace wox::afp
