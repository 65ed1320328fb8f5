#pragma once

#include <map>
#include <string>

#include "deplibs/wox/libpdf/Types.h"

class woxCell;
class woxContainerObject;
class woxImageObject;
class woxPDFCanvas;
class woxVisitor;
struct _woxImgInfo;

/// Draws the images and containers of one PDF file; one that recurs is embedded once.
///
/// The visitor passes on only objects that are to be seen and has opened their marked content. It translates a
/// `zpdf::Error`. Positions, rotations and log lines are the writer's.
class woxPDFImageWriter {
public:
    woxPDFImageWriter(woxVisitor& visitor, woxPDFCanvas& canvas);
    ~woxPDFImageWriter();

    /// Calls the visitor's `display...` operation for the kind of image, which leads to one of the next three.
    void write(woxImageObject& image);
    void displayIOCAImage(woxImageObject& image);
    void displayRasterImage(woxImageObject& image);
    void displayDIBImage(woxImageObject& image);
    void writeCell(woxCell& cell);
    /// Its output image has been made, in memory or on disk.
    void writeContainer(woxContainerObject& container);

    static bool isProcessable(const _woxImgInfo* info);

    /// A further input begins; the inline resources of the one before have been deleted.
    void forgetResources();

private:
    /// Embeds the prepared output image of the object once per unique name.
    zpdf::Ref embed(woxImageObject& image);
    void place(woxImageObject& image, zpdf::Ref object);

    std::map<std::string, zpdf::Ref> embedded_;
    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
};
