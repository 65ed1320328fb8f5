#include <malloc.h>

#include <csignal>

#include "core/General/Driver/woxFrontEnd.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

/// Every page brings buffers of a bitmap's size, which the allocator would map afresh from the system and hand back
/// when freed, so that each page paid for faulting them in again. Kept on the heap, they are reused.
void keepFreedPageBuffers() {
    constexpr int kLargestMapped = 16 << 20;
    constexpr int kLargestKept = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestMapped);
    mallopt(M_TRIM_THRESHOLD, kLargestKept);
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, with its message, exit status and error report, not the end of the
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    // A run that is stopped takes its unfinished outputs and temporary files with it.
    woxUnfinished::removeOnStopSignals();
    keepFreedPageBuffers();
    return _skarvel_m(argc, argv);
}
