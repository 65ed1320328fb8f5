#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"

// Judges AFP output. It shares no code with the readers and writers of the program.

namespace test {

struct WalkedField {
    FieldId id;
    std::string data;  ///< All that follows the introducer.
};

/// The fields of a print file, each with or without its 0x5A. Throws unless their lengths add up to the file's and
/// every begin field is closed by its own end field.
std::vector<WalkedField> walkAfp(std::string_view file);

std::vector<FieldId> idsOf(const std::vector<WalkedField>& fields);
/// The data of the fields of one kind.
std::vector<std::string> dataOf(const std::vector<WalkedField>& fields, FieldId id);
/// The code points of every Transparent Data control sequence of the presentation text, in order.
std::string presentedCodePoints(const std::vector<WalkedField>& fields);

}  // namespace test
