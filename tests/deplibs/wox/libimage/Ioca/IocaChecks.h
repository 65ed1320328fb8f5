#pragma once

#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"

namespace test::ioca {

/// The message of the image library's exception; empty when there is none.
inline std::string failureOf(auto action) {
    try {
        action();
    } catch (woxImgException* caught) {
        return woxImgExceptionPtr(caught)->getExcMsg();
    }
    return {};
}

struct StructuredField {
    FieldId id;
    std::string data;
};

/// Fails the test unless the lengths add up and X'5A' stands as said.
inline std::vector<StructuredField> fieldsOf(woxByteSpan afp, bool prefixed = true) {
    std::vector<StructuredField> fields;
    woxByteReader reader(afp);
    while (!reader.atEnd()) {
        if (prefixed) {
            EXPECT_EQ(reader.u8(), kFieldCarriageControl);
        }
        const int length = reader.u16();
        const FieldId id{reader.u24()};
        reader.skip(3);
        fields.push_back({id, std::string(asText(reader.take(length - kFieldIntroducerSize)))});
    }
    EXPECT_FALSE(reader.overran());
    return fields;
}

/// The IOCA segment of each image object.
inline std::vector<std::string> segmentsOf(const std::vector<StructuredField>& fields) {
    std::vector<std::string> segments;
    for (const StructuredField& field : fields) {
        if (field.id == FieldId::BeginImageObject) segments.emplace_back();
        if (field.id == FieldId::ImagePictureData) segments.back() += field.data;
    }
    return segments;
}

}  // namespace test::ioca
