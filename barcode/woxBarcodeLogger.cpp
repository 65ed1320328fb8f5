#include "barcode/woxBarcodeLogger.h"

#include <cstdarg>

#include "core/Base/woxLogStream.h"
#include "deplibs/wox/common/woxHandles.h"

void woxBarcodeLogger::trace(const char* format, ...) {
    if (!prefLogger || !prefLogger->wants(LogFlag::Debug)) return;
    va_list values;
    va_start(values, format);
    const woxScopeExit end([&] { va_end(values); });
    prefLogger->logInfoList(format, values);
}
