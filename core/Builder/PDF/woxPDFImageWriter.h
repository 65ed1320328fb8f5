#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"
#include "deplibs/wox/libpdf/Types.h"

class woxCell;
class woxContainerObject;
class woxImageObject;
class woxIni;
class woxPDFCanvas;
class woxVisitor;
namespace zpdf {
struct Image;
}
struct _woxImgBandData;
struct _woxImgInfo;
struct _TrimCelltag;

/// Draws the images and containers of one PDF file; one that recurs is embedded once.
///
/// The visitor passes on only objects that are to be seen and has opened their marked content. It translates a
/// `zpdf::Error`. Positions, rotations and log lines are the writer's.
///
/// An image is drawn as its preparation left it: one output image; the tiles of a tiled image at their places; the
/// tile of a replicated image repeated over the area, with the trim cells at its right and bottom edges; or the part
/// of a trimmed image that lies in the area.
class woxPDFImageWriter {
public:
    /// `settings` choose how images are compressed.
    woxPDFImageWriter(woxVisitor& visitor, woxPDFCanvas& canvas, const woxIni& settings);
    ~woxPDFImageWriter();

    /// Calls the visitor's `display...` operation for the kind of image, which leads to one of the next three.
    void write(woxImageObject& image);
    void displayIOCAImage(woxImageObject& image);
    void displayRasterImage(woxImageObject& image);
    void displayDIBImage(woxImageObject& image);
    /// Makes the image's output data, once. Raises what the image library cannot make of it.
    void prepare(woxImageObject& image) const;
    void writeCell(woxCell& cell);
    /// Its output image has been made, in memory or on disk.
    void writeContainer(woxContainerObject& container);

    static bool isProcessable(const _woxImgInfo* info);

    /// A further input begins; the inline resources of the one before have been deleted.
    void forgetResources();

private:
    /// Data as PDF can embed it, with what says how to read it. The spans must outlive the embedding.
    struct Picture {
        Picture(const _woxImgInfo& description, woxByteSpan bytes, woxImgPaletteSpan palette)
            : info(&description), data(bytes), colors(palette) {}
        /// A transparency mask of one bit per pixel, in which 1 shows the picture. Nothing without a description.
        Picture& masked(const _woxImgInfo* description, woxByteSpan rows) {
            maskInfo = description;
            mask = rows;
            return *this;
        }

        const _woxImgInfo* info;
        woxByteSpan data;
        woxImgPaletteSpan colors;
        const _woxImgInfo* maskInfo = nullptr;
        woxByteSpan mask;
        /// The picture is itself a stencil, painted in the fill colour.
        bool isStencil = false;
        /// A stencil that paints the darker colour of its palette, where it has one.
        bool paintsDarkerColor = false;
        /// A reader may smooth the samples where it enlarges them.
        bool interpolate = false;
        /// A colour key: the samples of the pixels that are not shown.
        std::vector<int> transparentSamples;
        /// The colour of the dark pixels of a bilevel picture, when it is not black, as red, green and blue.
        std::optional<std::array<uint8_t, 3>> ink;
        /// The light pixels of a bilevel picture are its background, which shows what lies beneath it: the picture
        /// is a stencil of its dark pixels, painted in their colour.
        bool clearsBackground = false;
    };

    /// The corner from which an object's pictures are placed, in points, and its clockwise turn.
    struct Frame {
        zpdf::Point topLeft;
        int turn = 0;
    };
    /// A rectangle in points from the frame's corner, x to the right and y down before the turn.
    struct Box {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    /// Embeds a picture once for each key; an empty key embeds it every time.
    zpdf::Ref embed(const std::string& key, const Picture& picture);
    /// Whether the picture is embedded as a stencil of its dark pixels, to be painted in `darkColorOf`.
    static bool clearsBackground(const Picture& picture);
    zpdf::Color darkColorOf(const Picture& picture) const;
    /// The colour space of the picture, the size of its samples and how they read; `palette` keeps the colours of
    /// an indexed picture.
    void describeColors(const Picture& picture, zpdf::Image& pdf, std::vector<uint8_t>& palette) const;
    void describePalette(const _woxImgInfo& info, woxImgPaletteSpan colors, zpdf::Image& pdf,
                         std::vector<uint8_t>& palette) const;
    zpdf::Ref embedMask(const _woxImgInfo& info, woxByteSpan data);
    /// Embeds, once for each key, the picture that colour planes kept apart make together. One band holds the
    /// whole picture in its own coding.
    zpdf::Ref embedPlanes(const std::string& key, const _woxImgInfo& info, const _woxImgBandData& bands,
                          woxImgPaletteSpan colors, const _woxImgInfo* maskInfo, woxByteSpan mask);
    /// `mirror` turns the image's unit square over before it is placed in the box.
    void draw(zpdf::Ref object, const Frame& frame, const Box& box, const zpdf::Matrix& mirror = {});

    Frame frameOf(woxImageObject& image);
    /// Where an image stands in its frame and how large, in points.
    Box areaOf(woxImageObject& image, const _woxImgInfo& info);
    /// The object area that the image fills, or in which it stands, in points.
    Box objectAreaOf(woxImageObject& image, const _woxImgInfo& info);
    /// Draws the image in its box, of which only the part inside its object area shows where the area trims it.
    void drawInArea(zpdf::Ref object, woxImageObject& image, const _woxImgInfo& info);
    void writeOutputImage(woxImageObject& image);
    void writeTiles(woxImageObject& image);
    void writeReplicated(woxImageObject& image);
    void writeTrimmed(woxImageObject& image);
    /// Repeats a cell at the given places, each of its pixel size.
    void drawCell(woxImageObject& image, const _TrimCelltag& cell, const Frame& frame,
                  const std::vector<std::pair<double, double>>& places, double pointsPerPixelX, double pointsPerPixelY);

    std::map<std::string, zpdf::Ref> embedded_;
    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    const woxIni& settings_;
};
