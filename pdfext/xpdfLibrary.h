#pragma once

// The small C interface through which the rest of the system prepares the PDF library and hears its messages.
//
// The library keeps one message callback per process and calls it with a category, a position and a text; the
// callback here also takes a data pointer, which the layer keeps beside it. Every byte outside printable ASCII in a
// text arrives as "<" two lower-case hex digits ">".

#include <Error.h>
#include <goo/GooString.h>

class woxXPDFParams;

#define XPDF_API extern "C" __attribute__((visibility("default")))

/// What a caller installs: (data, category, position or -1, message).
using XPDFErrorHandler = void (*)(void* data, ErrorCategory category, int position, char* message);

/// The version of the PDF library that is linked, as "22.12.0".
XPDF_API const char* xpdf_getVersion();
/// Once per process: takes away any callback, so that the library prints its messages itself again.
XPDF_API void xpdf_initializeLibrary();
/// The installed callback stays.
XPDF_API void xpdf_finalizeLibrary();
/// Installs `handler` with `data` and gives back the callback installed before (its data is not given back, so a
/// caller that restores it passes null data). A null handler lets the library print its messages itself.
XPDF_API XPDFErrorHandler xpdf_setErrorHandler(XPDFErrorHandler handler, void* data);
/// Joins the base directory of `params` in front of a relative `path`, without a separator between them.
XPDF_API void updatePath(const woxXPDFParams* params, GooString* path);

XPDFErrorHandler xpdf_getErrorHandler();
/// The data installed with the callback, for a caller that puts both back.
void* xpdf_getErrorHandlerData();
/// Never null; "" for a value that is no category.
const char* xpdf_getErrorCategoryName(ErrorCategory category);
/// Whether `xpdf_initializeLibrary` has run since the last `xpdf_finalizeLibrary`.
bool xpdf_isLibraryInitialized();

/// Installs a callback for as long as the scope lives and then puts back the one it found, with its data, so that
/// the library's messages reach whoever is working with it. Scopes end in the reverse order of their start; one that
/// another has covered and not yet given back leaves the callback alone.
class XPDFErrorHandlerScope {
public:
    XPDFErrorHandlerScope(XPDFErrorHandler handler, void* data)
        : handler_(handler),
          data_(data),
          previousData_(xpdf_getErrorHandlerData()),
          previous_(xpdf_setErrorHandler(handler, data)) {}
    XPDFErrorHandlerScope(const XPDFErrorHandlerScope&) = delete;
    XPDFErrorHandlerScope& operator=(const XPDFErrorHandlerScope&) = delete;
    ~XPDFErrorHandlerScope() {
        if (xpdf_getErrorHandler() == handler_ && xpdf_getErrorHandlerData() == data_) {
            xpdf_setErrorHandler(previous_, previousData_);
        }
    }

private:
    XPDFErrorHandler handler_;
    void* data_;
    void* previousData_;
    XPDFErrorHandler previous_;
};
