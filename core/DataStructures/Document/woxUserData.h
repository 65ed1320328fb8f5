#pragma once

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The base of the records that travel with a document without being part of its content.
class woxInfo {
public:
    virtual ~woxInfo() = default;
};

/// A named block of bytes that a script attaches to a document for the SDK's caller.
///
/// The length is stated apart from the data and may exceed it. So never index by it: read `bytes()`.
class woxUserData : public woxInfo {
public:
    woxUserData() = default;
    woxUserData(const woxUserData&) = default;
    woxUserData& operator=(const woxUserData&) = default;
    ~woxUserData() override;

    /// Makes the record as new.
    void initInstance() { *this = {}; }

    const char* getId() const { return id_.get(); }
    void setId(const char* id) { id_ = id; }

    /// Null when there is none.
    const unsigned char* getData() const { return data_.empty() ? nullptr : data_.data(); }
    /// What is held, up to the length.
    woxByteSpan bytes() const;
    /// Copies the bytes and sets the length. Null or 0 bytes drop the data and leave the length.
    void setData(const unsigned char* bytes, unsigned long length);
    unsigned long getDataLength() const { return length_; }
    void setDataLength(unsigned long length) { length_ = length; }

private:
    woxNullableText id_;
    woxBytes data_;
    unsigned long length_ = 0;
};
