#include "pdfext/xpdfLibrary.h"

#include <poppler-config.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "pdfext/woxXPDFParams.h"

namespace {

bool bInitialize = false;
XPDFErrorHandler installedHandler = nullptr;
void* installedData = nullptr;

constexpr const char* kCategoryNames[] = {
    "Syntax Warning", "Syntax Error",     "Config Error",          "Command Line Error",
    "I/O Error",      "Permission Error", "Unimplemented Feature", "Internal Error",
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

/// The library reports a file that it repairs, and an inline image operator out of its place in a content stream
/// (after image data that ends early or late), as internal errors, and a font that it cannot create as a syntax error
/// before it substitutes another; the system counts the first two as warnings and the last as a failure.
ErrorCategory adjustedCategory(ErrorCategory category, std::string_view message) {
    if (category == errInternal && startsWith(message, "xref num ") &&
        message.find(" not found but needed, try to reconstruct") != std::string_view::npos) {
        return errSyntaxError;
    }
    if (category == errInternal && (message == "Got 'ID' operator" || message == "Got 'EI' operator")) {
        return errSyntaxError;
    }
    if (startsWith(message, "Couldn't find a font for") || startsWith(message, "Couldn't create a font for")) {
        return errInternal;
    }
    return category;
}

void trampoline(ErrorCategory category, Goffset position, const char* message) {
    const XPDFErrorHandler handler = installedHandler;
    if (!handler) return;
    std::string text = message ? message : "";
    const int shortPosition = static_cast<int>(std::clamp<Goffset>(position, INT_MIN, INT_MAX));
    handler(installedData, adjustedCategory(category, text), shortPosition, text.data());
}

}  // namespace

const char* xpdf_getVersion() {
    return POPPLER_VERSION;
}

void xpdf_initializeLibrary() {
    if (bInitialize) return;
    xpdf_setErrorHandler(nullptr, nullptr);
    bInitialize = true;
}

void xpdf_finalizeLibrary() {
    bInitialize = false;
}

bool xpdf_isLibraryInitialized() {
    return bInitialize;
}

XPDFErrorHandler xpdf_setErrorHandler(XPDFErrorHandler handler, void* data) {
    const XPDFErrorHandler previous = installedHandler;
    installedHandler = handler;
    installedData = data;
    setErrorCallback(handler ? trampoline : nullptr);
    return previous;
}

XPDFErrorHandler xpdf_getErrorHandler() {
    return installedHandler;
}

void* xpdf_getErrorHandlerData() {
    return installedData;
}

const char* xpdf_getErrorCategoryName(ErrorCategory category) {
    const auto index = static_cast<int>(category);
    return index >= 0 && index < static_cast<int>(std::size(kCategoryNames)) ? kCategoryNames[index] : "";
}

void updatePath(const woxXPDFParams* params, GooString* path) {
    if (!params || !path || path->getLength() == 0) return;
    if (path->getChar(0) == '/') return;
    std::string joined = params->getBaseDir();
    joined += path->toStr();
    path->Set(joined.c_str());
}
