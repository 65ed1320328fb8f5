#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libafp/General/DLinkedList.h"
#include "deplibs/wox/libafp/General/Log.h"
#include "deplibs/wox/libafp/General/Object.h"

// A tree of writables is streamed out while it is still being built. A `write` puts out what lies behind the resume
// point; the `flush` that follows drops every finished child and says where the next write resumes. So pages leave
// memory as they are completed, and only the open document and page group stay.

namespace wox {

class DataStream;
class WritableContext;

// The answers of the library's operations. Real failures are thrown.
constexpr int kDone = 0;       ///< Of `flush`: finished, so the container releases it.
constexpr int kStillOpen = 1;  ///< Of `flush`: the container keeps it.
constexpr int kRefused = -1;   ///< No stream, no children or no argument.
constexpr int kNothingToWrite = -2;

/// Logs why, at debug level, and answers `kRefused`.
inline int refuse(const char* reason) {
    _ao_logDebugInfo(reason);
    return kRefused;
}

enum class WriteMode : uint16_t { Plain = 0, With5A = 1 };
WOX_FLAG_ENUM(WriteMode);

/// The child at which a container's next write starts; null for its first.
using ResumePoint = DNode<WritableContext>*;

class Writable : public Object {
public:
    virtual int write(DataStream*, WriteMode, ResumePoint) { return kDone; }
    virtual int flush(DataStream*, WriteMode, ResumePoint*) { return kDone; }
    virtual void* build() { return this; }
};

/// A container's entry for one child, of which it holds a reference.
class WritableContext {
public:
    void setWritable(Writable* writable);
    Writable* getWritable() const { return writable_; }
    void setLastWritten(ResumePoint point);
    ResumePoint getLastWritten() const { return lastWritten_; }
    /// A suppressed child is kept and released, but not written.
    void setSuppress(bool suppressed);
    bool isSuppressed() const { return suppressed_; }
    /// The child is a `wox::afp::Resource`, to be found by its name.
    void setResource(bool resource);
    bool isResource() const { return resource_; }

private:
    Ref<Writable> writable_;
    ResumePoint lastWritten_ = nullptr;
    bool suppressed_ = false;
    bool resource_ = false;
};

/// The children of a container, with its share of the write and flush protocol.
class Children {
public:
    /// Whether a child was ever added. A container refuses to write before that, but not when all have been flushed.
    bool exists() const { return exists_; }
    DLinkedList<WritableContext>& entries() { return entries_; }
    const DLinkedList<WritableContext>& entries() const { return entries_; }

    WritableContext& add(Writable* child) { return insert(child, entries_.getCount()); }
    WritableContext& insert(Writable* child, int position);

    /// Answers what the last child written did, `ifNone` when there was none.
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt = nullptr, int ifNone = kDone) const;
    /// Drops the finished children, and leaves in `lastWritten` the last one when it stays open.
    void flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten);

private:
    DLinkedList<WritableContext> entries_{true};
    bool exists_ = false;
};

}  // namespace wox
