#include "deplibs/wox/libafp/General/DataStream.h"

#include "core/DataStructures/Streams/woxStream.h"
#include "deplibs/wox/libafp/General/Writable.h"

namespace wox {

DataStream::DataStream() = default;
DataStream::DataStream(std::unique_ptr<woxStream> stream) : stream_(std::move(stream)) {}
DataStream::~DataStream() = default;

int DataStream::open() {
    _ao_logDebugInfo("wox::DataStream::open");
    if (!stream_) return refuse("\tStream=(null)");
    stream_->open();
    _ao_logDebugInfo("\tStream = open");
    return kDone;
}

int DataStream::close() {
    if (stream_) stream_->close();
    _ao_logDebugInfo("wox::DataStream::close \t  Stream =  closed");
    return stream_ ? kDone : kRefused;
}

int DataStream::write(woxByteSpan data) {
    if (!stream_ || data.empty()) {
        _ao_logDebugInfo("wox::DataStream::write");
        return refuse("\tStream or Buffer = (null)");
    }
    stream_->write(data);
    return kDone;
}

}  // namespace wox
