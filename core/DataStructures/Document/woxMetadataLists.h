#pragma once

#include <memory>

#include "core/DataStructures/Metadata/DLinkedList.h"

namespace de::tarn::ips::metainfo {
class Comment;
class PropertyTag;
class Tag;
}  // namespace de::tarn::ips::metainfo

// Short names for the metadata that documents and pages hold.

using woxComment = de::tarn::ips::metainfo::Comment;
using woxCommentList = de::tarn::utils::DLinkedList<woxComment>;
using woxCommentNode = de::tarn::utils::DNode<woxComment>;

using woxTag = de::tarn::ips::metainfo::Tag;
using woxTagList = de::tarn::utils::DLinkedList<woxTag>;
using woxTagNode = de::tarn::utils::DNode<woxTag>;

/// Appends a tag to a holder's list. A list that has to be made for it is shared with the resource registry.
void appendTag(std::shared_ptr<woxTagList>& list, std::unique_ptr<woxTag> tag);
/// The node that holds the tag in the list, or null.
woxTagNode* findTag(const woxTagList* list, const woxTag* tag);
