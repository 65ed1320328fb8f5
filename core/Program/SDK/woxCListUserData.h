#pragma once

#include "core/Program/SDK/skarvel.h"

class woxUserData;

using _woxUserDataList = _zul_UserDataElement;

/// A document's user data as a C list. It owns the nodes; ids and data stay with the records, which must outlive it.
class woxCListUserData {
public:
    woxCListUserData() = default;
    woxCListUserData(const woxCListUserData&) = delete;
    woxCListUserData& operator=(const woxCListUserData&) = delete;
    ~woxCListUserData() { cleanUp(); }

    /// Ignores null. A record without data gets the length 0.
    void add(const woxUserData* record);
    _woxUserDataList* getUserDataList() const { return head_; }
    /// Takes over a chain of nodes that were each made with `new`.
    void setUserDataList(_woxUserDataList* head);
    void cleanUp();

private:
    _woxUserDataList* head_ = nullptr;
    _woxUserDataList* tail_ = nullptr;
};
