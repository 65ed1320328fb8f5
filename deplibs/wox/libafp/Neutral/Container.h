#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Writable.h"

namespace wox {

/// Where a child goes among the others.
enum class Position : uint8_t { Front = 0, Back = 2 };

/// The brackets that a container leaves out.
enum class Omit : uint16_t { Nothing = 0, BeginField = 1, EndField = 2 };
WOX_FLAG_ENUM(Omit);

/// A writable with children. It goes from created to initialized (its begin field is in place) to finalized.
class Container : public Writable {
public:
    virtual int initialize() {
        initialized_ = true;
        return kDone;
    }
    virtual int finalize() {
        finalized_ = true;
        return kDone;
    }
    bool isInitialized() const { return initialized_; }
    bool isFinalized() const { return finalized_; }

protected:
    static constexpr const char* kNothingToWriteTo = "\tpmDataStreamPar or pLstWritableContext =(null)";

    bool canWriteTo(const DataStream* stream) const { return stream && children_.exists(); }
    /// Refuses null with the given trace.
    int addChild(Writable* child, const char* missingTrace = nullptr) {
        if (!child) return refuse(missingTrace);
        children_.add(child);
        return kDone;
    }

    int placeChild(Writable* child, Position position) {
        if (!child || position == Position::Back) return addChild(child);
        children_.insert(child, 0);
        return kDone;
    }
    static bool isOpen(const Container* container) { return container && !container->isFinalized(); }

    /// Puts the begin and the end field in place, if they are not yet, and writes all children.
    int writeWhole(DataStream* stream, WriteMode mode) {
        if (!initialized_) initialize();
        if (!finalized_) finalize();
        return children_.write(stream, mode);
    }

    Children children_;
    bool initialized_ = false;
    bool finalized_ = false;
};

/// The base of the active, object and document environment groups.
class EnvironmentGroup : public Container {};

}  // namespace wox
