#pragma once

#include <memory>

#include "core/Base/woxException.h"
#include "core/DataStructures/Image/woxMappingOption.h"
#include "deplibs/wox/common/woxSize.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

class woxIni;

// What the objects that hold pictures share in their use of the image library.

/// Raises E013 with the text of an exception that was just caught, and deletes that.
[[noreturn]] void throwImageLibraryError(woxImgException* caught);

/// Raises E013 for a picture without data, in the words that the image library uses for it.
[[noreturn]] void throwMissingImageData();

/// Runs calls of the image library and turns its failure into E013.
template <typename Action>
decltype(auto) callImageLibrary(Action&& action) {
    try {
        return action();
    } catch (woxImgException* caught) {
        throwImageLibraryError(caught);
    }
}

/// Whether the error tells of the picture of one object only: its data cannot be decoded, or have a form that no
/// output takes. Such an object is left out of the page, which goes on.
bool isImageFailure(const woxException& error);

/// Held by whoever catches the image failures of one object and names them, so that each is told once.
class woxImageFailureReport : public woxReportedErrors {
public:
    woxImageFailureReport();
};

/// Runs the work on one object's picture. An image failure, which the work does not tell, goes to `failed`, and the
/// object's page goes on; any other error goes on up.
template <typename Work, typename Failed>
void catchImageFailure(Work&& work, Failed&& failed) {
    try {
        const woxImageFailureReport report;
        work();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!isImageFailure(*error)) throw error.release();
        failed(*error);
    }
}

/// Leaves out a picture that could not be made, by name: one picture must not cost the other pages, and the run must
/// not look complete.
void reportUndrawnPicture(const char* kind, const char* name, const woxException& error);

/// Whether the configuration wants as much of a damaged image as can be decoded.
bool ignoresImageErrors(const woxIni& settings);
/// RGB, or grey when colour output is off.
WOXIMG_COLORSPACE rgbOrGray(const woxIni& settings);
void setResolution(woxImgProcessor& processor, int x, int y);
/// The shrink filter when both dimensions get smaller, else the stretch filter.
WOXIMG_IPM resizeFilterFor(const woxIni& settings, tagSIZE from, tagSIZE to);

inline tagSIZE sizeOf(const _woxImgInfo& info) {
    return {info.width, info.height};
}

/// Sets the depth and the samples that make it up.
void describeDepth(_woxImgInfo& info, int bitsPerPixel);
/// Makes a description that of the bitmap's uncompressed rows.
void describeRows(_woxImgInfo& info, const _woxImgDIB& bitmap);
/// Bare rows of one bit per pixel, 1 for black.
_woxImgInfo describeBilevelRows(long width, long height, int resolution);
woxBytes copyRows(const _woxImgDIB& bitmap);
/// Turns the inks of a bitmap decoded from a CMYK JPEG of Adobe's kind, which stores them inverted and which the
/// decoder hands on as stored, the right way up: 0 for no ink, as in every other bitmap of 32 bits.
void uprightInks(const _woxImgInfo& decoded, _woxImgDIB& bitmap);

/// TIFF and raw data is opened by the description, all else by its own header.
std::unique_ptr<woxImgProcessor> openImageData(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette);
/// Raises E019 for a depth that no bitmap for an output can have.
void requireBitmapDepth(const _woxImgInfo& info);

/// The image at half its size, if the configuration asks for that and it is large; else null. Images that are
/// trimmed keep their pixels. `subject` names it in the log.
woxImgDIBPtr downSample(const woxIni& settings, woxImgProcessor& processor, woxMappingOption mapping, const char* name,
                        const char* subject);

/// The processor's mask, with the resolution given here if it states none. Null when there is no mask, and after a
/// warning when it is not bilevel.
_woxImgInfo* bilevelMaskOf(woxImgProcessor& processor, int defaultResolution);
