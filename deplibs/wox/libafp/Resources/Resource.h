#pragma once

#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Neutral/Resource.h"

namespace wox::afp {

/// The base of all that a resource group holds. By itself it is a list of fields, or a copied file.
class Resource : public wox::Resource {
public:
    explicit Resource(int lastIncludedPageId = 0) : lastIncludedPageId_(lastIncludedPageId) {}

    void setLastIncludedPageID(int value) { lastIncludedPageId_ = value; }
    int getLastIncludedPageID() const { return lastIncludedPageId_; }
    void addStructuredField(StructuredField* field, Position position) { placeChild(field, position); }

    int initialize() override { return kDone; }
    int finalize() override { return kDone; }

private:
    int lastIncludedPageId_;
};

}  // namespace wox::afp
