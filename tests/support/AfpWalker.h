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
/// A control sequence of presentation text.
struct WalkedSequence {
    uint8_t type;      ///< With the bit that chains it cleared.
    std::string data;  ///< Its parameters.
};

/// The control sequences of every presentation text data field, in order. Throws where a length runs past its field.
std::vector<WalkedSequence> controlSequencesOf(const std::vector<WalkedField>& fields);
/// The parameters of the control sequences of one type, chained or not.
std::vector<std::string> sequencesOf(const std::vector<WalkedField>& fields, uint8_t type);
/// The code points of every Transparent Data control sequence of the presentation text, in order.
std::string presentedCodePoints(const std::vector<WalkedField>& fields);

}  // namespace test
