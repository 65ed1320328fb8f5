#pragma once

#include <memory>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libafp/General/Object.h"

class woxStream;

namespace wox {

/// The library's only way out: one of the program's streams. What that stream throws passes to the caller.
class DataStream : public Object {
public:
    DataStream();
    explicit DataStream(std::unique_ptr<woxStream> stream);
    ~DataStream() override;

    woxStream* getStream() const { return stream_.get(); }

    // Each answers 0, or -1 when there is no stream or nothing to write.
    int open();
    int close();
    int write(woxByteSpan data);

private:
    std::unique_ptr<woxStream> stream_;
};

}  // namespace wox
