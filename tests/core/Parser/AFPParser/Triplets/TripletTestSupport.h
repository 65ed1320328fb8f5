#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {

using M = TripletMask;

/// Where the test fields stand in their file.
constexpr long kFieldOffset = 0x120;
/// Every triplet is expected, so that none draws a warning.
constexpr TripletMask kAnyTriplet = static_cast<TripletMask>(0xFFFFFFFF);

/// A test of the pool's triplet parser on one field at a time.
class TripletTest : public PoolTest {
protected:
    /// The field that holds `data`, to be read from its start.
    woxStructuredField& fieldOf(std::string_view data, FieldId id = FieldId::IncludeObject) {
        field.setId(id);
        field.setOffsetInFile(kFieldOffset);
        field.setSFData(woxBytes(data.begin(), data.end()));
        return field;
    }

    /// Leaves in `mandatory` and `optional` what did not occur.
    woxTripletParser& parse(std::string_view data, TripletMask mandatoryBits = M::None,
                            TripletMask optionalBits = kAnyTriplet, FieldId id = FieldId::IncludeObject) {
        mandatory = mandatoryBits;
        optional = optionalBits;
        parser.parse(mandatory, optional, &fieldOf(data, id));
        return parser;
    }

    /// The message of the exception that `parse` raises; empty for none.
    std::string parseError(std::string_view data, TripletMask mandatoryBits = M::None,
                           TripletMask optionalBits = kAnyTriplet, FieldId id = FieldId::IncludeObject) {
        return messageThrownBy([&] { parse(data, mandatoryBits, optionalBits, id); });
    }

    /// The bytes of the field not read yet.
    std::string unread() const { return std::string(asText(field.unreadBytes())); }

    woxTripletParser& parser = *woxGlobalDSPool::getSingleton()->getTripletParser();
    woxStructuredField field;
    TripletMask mandatory = M::None;
    TripletMask optional = M::None;
};

/// A Fully Qualified Name with a character-string format.
inline std::string qualifiedName(int type, std::string_view text) {
    return afp::qualifiedName(type, text);
}

/// An Object Classification triplet of 56 bytes: it ends with the object type name.
inline std::string classification(int objectClass, std::string_view identifierDigits, std::string_view typeName) {
    std::string typeField(typeName);
    typeField.resize(32, ' ');
    return triplet(TripletId::ObjectClassification,
                   u8(0) + u8(objectClass) + u16(0) + u16(0) + hex(identifierDigits) + ebcdic(typeField));
}

}  // namespace test
