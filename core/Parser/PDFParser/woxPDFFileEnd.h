#pragma once

// How a PDF file ends. A whole file ends with the "startxref" of its last cross-reference section; one cut short
// ends inside its last update or its body. The library opens such a file all the same, as the revision before the
// update or as what it finds by scanning the file, and says nothing of what the missing end held.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// Gives up to `size` bytes of the file from `offset` on.
using woxPDFByteReader = std::function<std::string(uint64_t offset, size_t size)>;

/// Whether the file of `length` bytes is cut short: past the padding that some transfers add (white space, NULs),
/// its last 1,024 bytes hold no "startxref", or an object begins after the last one.
bool isPDFCutShort(uint64_t length, const woxPDFByteReader& read);
