#pragma once

#include <string>

#include "deplibs/wox/libimage/General/woxImgEnums.h"

class woxImgProcessor;
class woxIni;
struct _FormatParameters;

// What images and containers share in `saveAs`.

/// For a word such as "png" or "tif:lzw". A null or unknown one is logged and gives PNG.
WOXIMG_ENCODETYPE saveTypeOf(const char* format);
bool hasJPEGQuality(WOXIMG_ENCODETYPE type);
/// Whether the encoder takes pixels as blue, green, red unless it is told otherwise.
bool needsRedBlueSwap(WOXIMG_ENCODETYPE type);
/// A relative name lies in the output directory.
std::string savePathOf(const woxIni& settings, const char* fileName);
/// Overrides those colour parameters with which the encoder would refuse the opened image, or invert it.
void fitColorsToSaveType(woxImgProcessor& processor, WOXIMG_ENCODETYPE type);
/// Sets the quality and the size that a script asks for. `kind` and `name` say in the log what is saved.
void applySaveRequest(const woxIni& settings, woxImgProcessor& processor, const _FormatParameters& request,
                      WOXIMG_ENCODETYPE type, const char* kind, const char* name);
