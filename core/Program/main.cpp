#include <csignal>

#include "core/Program/Driver/woxFrontEnd.h"
#include "deplibs/wox/common/woxPendingFile.h"

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, with its message, exit status and error report, not the end of the
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    // So is a file that grows past the size limit of the process (ulimit -f), which then fails to write.
    std::signal(SIGXFSZ, SIG_IGN);
    // A run that is stopped takes its unfinished outputs and temporary files with it.
    woxUnfinished::removeOnStopSignals();
    return _skarvel_m(argc, argv);
}
