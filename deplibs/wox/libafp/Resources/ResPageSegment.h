#pragma once

#include "deplibs/wox/libafp/Resources/Resource.h"

namespace wox {
class Image;
}

namespace wox::afp {

/// Images that pages include by name. It is written once.
class ResPageSegment : public Resource {
public:
    ResPageSegment() = default;
    ResPageSegment(const char* name, int pageId) : Resource(pageId) { setName(name); }

    void addImage(Image* image);
    int initialize() override;
    int finalize() override;
};

}  // namespace wox::afp
