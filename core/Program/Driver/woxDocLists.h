#pragma once

#include <memory>

#include "core/Program/SDK/skarvel.h"

class woxDocument;

/// Frees the nodes of a list for the SDK, but not what they point to.
struct woxFreeCList {
    void operator()(_zul_AttributeKeyValue* head) const;
    void operator()(_zul_UserDataElement* head) const;
};

template <typename Node>
using woxCList = std::unique_ptr<Node, woxFreeCList>;

// What a document writer is told of a document's user data and indexes. The nodes point to the texts and data of the
// document and its indexes, which must outlive them.

woxCList<_zul_UserDataElement> createCUserDataList(const woxDocument& document);
/// The document's attributes, then those of the placed pages.
woxCList<_zul_AttributeKeyValue> createCIndexList(const woxDocument& document);
