#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"

namespace de::tarn::ips {

/// The encoding tables of a font. All who walk them with "first" and "next" share one cursor.
class EncodingCollection {
public:
    void addEncodingTableResource(std::unique_ptr<EncodingTableResource> table) {
        if (table) tables_.push_back(std::move(table));
    }

    size_t size() const { return tables_.size(); }
    EncodingTableResource* getFirstEncodingTableResource() {
        next_ = 0;
        return getNextEncodingTableResource();
    }
    EncodingTableResource* getNextEncodingTableResource() {
        return next_ < tables_.size() ? tables_[next_++].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<EncodingTableResource>> tables_;
    size_t next_ = 0;
};

}  // namespace de::tarn::ips
