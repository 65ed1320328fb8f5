#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

class woxIOStream;
class woxLogStream;
class woxRecordData;
class woxStructuredField;

// What the parsers of documents and resources share with the character-set parser of the font library.

/// The next field that is no NOP. Each NOP on the way goes to `onNop`, and every field to the segment dumper.
///
/// A field of unknown type is skipped. After bytes that are no field, reading resumes at the next class byte, or ends
/// with E076 when none comes within 4 KB. The end of the input and all other failures pass through.
woxStructuredField* readNextField(woxIOStream& input, const std::function<void(woxStructuredField&)>& onNop);

/// Runs the handler of one field. False when that read beyond the data (I199), which is discarded. Never fetch the
/// next field of a loop in here: the end of an input in memory raises I199 too, again and again.
bool handleUnlessShort(const std::function<void()>& handle);

/// Reads the triplets of an object. False when its Object Classification is unknown (W016), which is discarded.
bool handleIfClassified(const std::function<void()>& handle);

inline constexpr int kFieldNameSize = 8;
/// An EBCDIC name, as ASCII without surrounding blanks. Empty, with nothing consumed, unless all of it is there.
std::string readFieldName(woxRecordData& data);

/// The field as it stands in a file, with its 0x5A.
woxBytes encodeField(const woxStructuredField& field);

inline constexpr int kNothingToDump = -1;
inline constexpr int kDumperNotOpen = -2;
/// Writes the field to a segment dumper. 0, `kNothingToDump` for a null argument, or `kDumperNotOpen`.
int dumpField(woxIOStream* dumper, const woxStructuredField* field);

/// The bytes in hexadecimal, 40 to a line.
void logHexLines(woxLogStream& log, woxByteSpan bytes);
