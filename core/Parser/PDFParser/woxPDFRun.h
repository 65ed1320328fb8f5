#pragma once

#include <cstdint>

/// What an engine that draws the pages of PDF input once more must know of that input, without the parser: its
/// state is the whole process's, since the PDF library reports through one callback for all.
struct woxPDFRun {
    /// The abort check of page drawing: 1 once the library has reported an error.
    static int checkAndAbortProcessingPage(void* data);
    /// Counts the documents opened in the process, so that a later one is not taken for an earlier one at the same
    /// address.
    static uint64_t getDocumentSerial();
};
