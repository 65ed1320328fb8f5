#pragma once

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"

/// One attribute in the C list of an SDK run. Longer texts are cut. This is no `_zul_AttributeKeyValue`.
struct _woxIndexList {
    char name[256];
    char value[256];
    _woxIndexList* next;
};

void deleteIndexList(_woxIndexList* head);
/// Owns a whole list by its head.
using woxIndexListHandle = woxHandle<_woxIndexList, deleteIndexList>;

/// What an index writer that works in memory has built.
class woxDocumentIndex {
public:
    enum class Type { CList = 3, RDFDescription = 5 };

    virtual ~woxDocumentIndex() = default;
    virtual Type getType() const = 0;
};

/// The attributes as a C list. It only points at the list: whoever receives it puts that into a `woxIndexListHandle`.
class woxCListIndex : public woxDocumentIndex {
public:
    Type getType() const override { return Type::CList; }

    _woxIndexList* getIndexList() const { return list_; }
    void setIndexList(_woxIndexList* head) { list_ = head; }

private:
    _woxIndexList* list_ = nullptr;
};

/// The attributes as an "rdf:Description" element in UTF-8, for XMP metadata.
class woxRDFDescriptionIndex : public woxDocumentIndex {
public:
    Type getType() const override { return Type::RDFDescription; }

    /// Not terminated; null when there is no description.
    const unsigned char* getData() const { return data_.empty() ? nullptr : data_.data(); }
    long getDataLength() const { return static_cast<long>(data_.size()); }
    woxByteSpan bytes() const { return data_; }
    void setData(const unsigned char* data, long size);

private:
    woxBytes data_;
};
