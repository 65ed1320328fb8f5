#pragma once

#include <memory>
#include <string>

#include "core/DataStructures/Streams/woxBufferStream.h"
#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/General/Writable.h"

namespace test {

inline std::unique_ptr<wox::DataStream> memoryStream() {
    return std::make_unique<wox::DataStream>(std::make_unique<woxBufferStream>());
}

inline std::string contentOf(const wox::DataStream& stream) {
    return std::string(asText(stream.getStream()->getData()));
}

/// The bytes that an object of the AFP library writes, framed as `test::field` frames them.
inline std::string written(wox::Writable* object, wox::WriteMode mode = wox::WriteMode::With5A) {
    const auto stream = memoryStream();
    stream->open();
    object->write(stream.get(), mode, nullptr);
    return contentOf(*stream);
}

}  // namespace test
