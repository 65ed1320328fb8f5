#include <algorithm>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"

namespace {

auto findStream(std::vector<std::shared_ptr<woxIOStream>>& streams, const char* name) {
    return std::ranges::find_if(streams, [name](const auto& stream) {
        return stream->getStream() && woxUtils::areStringsEqual(stream->getName(), name);
    });
}

}  // namespace

woxIOStream* woxGlobalDSPool::getIOStream(const char* name) {
    if (!name) return nullptr;
    if (const auto known = findStream(ioStreams_, name); known != ioStreams_.end()) return known->get();
    std::unique_ptr<woxIOStream> stream = createIOStream(name);
    woxIOStream* created = stream.get();
    addIOStream(std::move(stream));
    return created;
}

std::unique_ptr<woxIOStream> woxGlobalDSPool::createIOStream(const char* name) {
    const woxLogicalLocation* location = name ? getIni()->getLogicalLocation(name) : nullptr;
    return location ? std::make_unique<woxIOStream>(location) : nullptr;
}

void woxGlobalDSPool::addIOStream(std::unique_ptr<woxIOStream> stream) {
    if (stream) ioStreams_.push_back(std::move(stream));
}

void woxGlobalDSPool::deleteIOStream(const char* name) {
    if (!name) return;
    if (const auto known = findStream(ioStreams_, name); known != ioStreams_.end()) ioStreams_.erase(known);
}
