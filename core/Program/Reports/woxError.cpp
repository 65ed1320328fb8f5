#include "core/Program/Reports/woxError.h"

void woxError::write() {
    open("error", directory_.get());
    if (!isOpen()) return;
    woxProcessInfo::write();
    if (const char* additional = getAdditionalProcessInfo()) {
        print("%s\r\n", additional);
    } else {
        const char* input = getInputFileName();
        print("Input File:                  %s\r\n\r\n", input ? input : "no input filename available!");
    }
    print("%s", errorText_.orElse("no error message available!"));
    close();
}
