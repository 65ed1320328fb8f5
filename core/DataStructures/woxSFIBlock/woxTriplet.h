#pragma once

#include <array>
#include <cstdint>

#include "core/DataStructures/woxSFIBlock/woxRecordData.h"
#include "deplibs/wox/common/woxModcaIds.h"

/// One MO:DCA triplet: a length byte that counts the whole triplet, an identifier, and the parameters, which are
/// read through `woxRecordData`.
class woxTriplet : public woxRecordData {
public:
    /// The identifiers that `isValidTriplet()` accepts.
    static const std::array<TripletId, 48> abyTripletIDs;

    woxTriplet() : woxRecordData(Kind::Triplet) {}
    /// A copy of the triplet that stands at the start of `raw`, as far as its bytes are there.
    explicit woxTriplet(woxByteSpan raw);
    /// Copies the first `length` - 2 bytes of `data`.
    woxTriplet(uint8_t length, uint8_t id, woxByteSpan data);

    TripletId id() const { return static_cast<TripletId>(id_); }
    uint8_t getTripletID() const { return id_; }
    void setTripletID(uint8_t id) { id_ = id; }
    uint8_t getTripletLength() const { return length_; }
    void setTripletLength(uint8_t length) { length_ = length; }
    bool isValidTriplet() const;

    /// Copies the parameters.
    void setTripletData(woxByteSpan data);
    const uint8_t* getTripletData() const {
        requireData();
        return bytes().data();
    }
    int getTripletDataLength() const { return static_cast<int>(bytes().size()); }
    void setTripletDataLength(uint8_t length) { truncate(length); }

    /// Leaves length 0, identifier 0 and empty parameters.
    void clear() { lend(0, 0, {}); }

private:
    friend class woxStructuredField;

    /// Reads the parameters where they are, in their field.
    void lend(uint8_t length, uint8_t id, woxByteSpan data) {
        length_ = length;
        id_ = id;
        setBytes(data);
    }

    uint8_t length_ = 0;
    uint8_t id_ = 0;
    woxBytes storage_;
};
