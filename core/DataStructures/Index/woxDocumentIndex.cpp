#include "core/DataStructures/Index/woxDocumentIndex.h"

#include <memory>

void deleteIndexList(_woxIndexList* head) {
    for (std::unique_ptr<_woxIndexList> node(head); node;) node.reset(node->next);
}

void woxRDFDescriptionIndex::setData(const unsigned char* data, long size) {
    data_ = data && size > 0 ? woxBytes(data, data + size) : woxBytes();
}
