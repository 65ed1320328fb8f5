#pragma once

class woxImageObject;
class woxIni;
class woxMedia;
class woxVisitor;
struct _woxImgInfo;

/// The dots per inch of an image as wide as the page, snapped to the nearest of those that scanners give.
int pageImageResolution(const _woxImgInfo& image, const woxMedia& page);

/// For a page that is nothing but one image of its own size: that image, placed for the page's rotation and given a
/// standard resolution, when the output that the settings configure can take it without a rendering. Otherwise null.
woxImageObject* prepareImagePassThrough(woxMedia& page, int pageRotation, const woxVisitor& visitor,
                                        const woxIni& settings);
