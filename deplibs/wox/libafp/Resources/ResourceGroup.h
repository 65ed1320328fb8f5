#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/Resources/Resource.h"

namespace wox::afp {

/// Collects each resource once, and writes them all, kind by kind, at the end of the output.
class ResourceGroup : public Container {
public:
    enum class ResType { PageSegment = 1, CodedFont, CodePage, CharacterSet, FormMap, Overlay, ObjectContainer };

    /// With a stream of its own it writes there, whatever `write` is given.
    explicit ResourceGroup(std::unique_ptr<DataStream> stream = nullptr) : stream_(std::move(stream)) {}

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    DataStream* getDataStream() const { return stream_.get(); }
    int open() { return stream_ ? stream_->open() : kRefused; }
    int close() { return stream_ ? stream_->close() : kRefused; }

    /// Leaves in `lastIncludedPageId`, which may be null, what the resource says of itself.
    bool isResourceFound(const char* name, ResType type, int* lastIncludedPageId = nullptr) const;
    /// The resource of that name and type, or null. It stays the group's.
    Resource* getResource(const char* name, ResType type) const;
    /// A second resource of one name and type is not taken. `envelope` puts Begin and End Resource around it.
    void addResource(Resource* resource, ResType type, bool envelope);
    /// The size, in the units of the pages that include it, at which each page segment made of one image shows it, as
    /// its writer records it: a segment that is written cannot be read back, and an include cannot scale it.
    std::unordered_map<std::string, std::pair<long, long>>& imageSegmentSizes() { return imageSegmentSizes_; }

    static void addBeginResource(Children* list, const char* name, uint8_t objectType);
    static void addEndResource(Children* list, const char* name);
    /// Releases each entry once it is written.
    static int writeResourceList(DataStream* stream, WriteMode mode, Children* list);

    int finalize() override;
    /// An empty group writes nothing at all, and answers -2.
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    struct Kind {
        Children list;
        std::unordered_map<std::string, Ref<Resource>> byName;
    };

    woxNullableText name_;
    std::unique_ptr<DataStream> stream_;
    std::array<Kind, 7> kinds_;  ///< In writing order.
    std::unordered_map<std::string, std::pair<long, long>> imageSegmentSizes_;
};

}  // namespace wox::afp
