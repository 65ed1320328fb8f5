#include "gdext/woxGDFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#include FT_SIZES_H

#include <unistd.h>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr size_t kCachedFaces = 32;
constexpr int kDefaultResolution = 96;
/// Glyphs are measured at this resolution, whatever the resolution they are drawn at.
constexpr int kMetricResolution = 300;
constexpr int kTweenLevels = 8;
constexpr double kDefaultLineSpacing = 1.05;

/// A pen position in whole pixels. One beyond a billion pixels lies off every image, so it is kept at that distance,
/// where the sums of clipping it still fit an int; NaN lies off the image too.
int penPixel(double position) {
    constexpr double kFarthest = 1 << 30;
    if (std::isnan(position)) return -static_cast<int>(kFarthest);
    return static_cast<int>(std::clamp(position, -kFarthest, kFarthest));
}

bool isReadable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

/// A font text as libgd resolves it: a path when it has a directory, else a search of GDFONTPATH with suffixes.
std::string resolveFontPath(const char* fontText) {
    const std::string text = fontText ? fontText : "";
    const bool hasDirectory = text.find('/') != std::string::npos || (text.size() > 1 && text[1] == ':');
    if (hasDirectory) return isReadable(text) ? text : std::string();
    const char* searchPath = std::getenv("GDFONTPATH");
    const std::string directories = searchPath ? searchPath : "";
    constexpr const char* kSuffixes[] = {"", ".ttf", ".pfa", ".pfb", ".dfont"};
    size_t begin = 0;
    while (begin <= directories.size() && !directories.empty()) {
        const size_t end = std::min(directories.find(':', begin), directories.size());
        const std::string directory = directories.substr(begin, end - begin);
        for (const char* suffix : kSuffixes) {
            const std::string candidate = directory + "/" + text + suffix;
            if (isReadable(candidate)) return candidate;
        }
        begin = end + 1;
    }
    return {};
}

/// A glyph as FreeType measures it at the metric resolution, hinted, in 1/64 pixel; where only its advance was read,
/// the rest is 0.
struct MeasuredGlyph {
    FT_Pos advance, bearingX, bearingY, height;
    /// Unhinted, in 1/65536 pixel.
    FT_Fixed linearAdvance;
};

/// A rendered glyph, as FreeType left it in the glyph slot.
struct RenderedGlyph {
    FT_Int left, top;
    FT_Bitmap bitmap;  ///< Its buffer points into `pixels`.
    std::vector<unsigned char> pixels;
};

/// Everything that decides how a glyph measures: its size, the load flags and the glyph.
using MetricKey = std::tuple<FT_F26Dot6, FT_Int32, FT_UInt>;
/// Everything that decides how a glyph renders: size, resolution, transform, flags and the glyph.
using GlyphKey = std::tuple<FT_F26Dot6, int, int, FT_Fixed, FT_Fixed, FT_Fixed, FT_Fixed, FT_Int32, int, FT_UInt>;
/// Mixes the fields of a key, each of which is a number.
struct KeyHash {
    template <typename... Fields>
    size_t operator()(const std::tuple<Fields...>& key) const {
        return std::apply(
            [](const auto&... field) {
                size_t hash = 0;
                ((hash = (hash ^ std::hash<std::decay_t<decltype(field)>>{}(field)) * 0x100000001b3ULL), ...);
                return hash;
            },
            key);
    }
};
/// The glyphs measured and rendered from one face, kept as long as the face is.
struct GlyphCache {
    std::unordered_map<MetricKey, MeasuredGlyph, KeyHash> measured;
    std::unordered_map<GlyphKey, RenderedGlyph, KeyHash> rendered;
};
constexpr size_t kCachedGlyphs = 4096;

/// A size of a face, and what it was last set to: faces stay open between calls.
struct FaceSize {
    FT_Size size = nullptr;
    FT_F26Dot6 charSize = 0;
    int hdpi = 0, vdpi = 0;
    bool set = false;

    /// Makes it the face's active size, at the point size and resolution.
    bool activate(FT_Face face, FT_F26Dot6 points, int horizontal, int vertical) {
        FT_Activate_Size(size);
        if (set && charSize == points && hdpi == horizontal && vdpi == vertical) return true;
        set = FT_Set_Char_Size(face, 0, points, static_cast<FT_UInt>(horizontal), static_cast<FT_UInt>(vertical)) == 0;
        charSize = points, hdpi = horizontal, vdpi = vertical;
        return set;
    }
};

/// An open face with its two sizes: one for measuring at the metric resolution and one for rendering.
struct OpenFace {
    FT_Face face = nullptr;
    const std::string* path = nullptr;  ///< of the file it was read from
    bool readsAdvances = false;         ///< its unhinted advances, without loading its glyphs
    FaceSize* metric = nullptr;
    FaceSize* render = nullptr;
    GlyphCache* glyphs = nullptr;
};

/// Whether FreeType reads a glyph's unhinted advance from the face just as loading the glyph gives it: from the
/// tables of the outline formats, scaled alike.
bool readsAdvances(FT_Face face) {
    if (!FT_IS_SCALABLE(face)) return false;
    const char* format = FT_Get_Font_Format(face);
    if (!format) return false;
    return std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "Type 1") == 0 ||
           std::strcmp(format, "CFF") == 0;
}

/// Open faces by font text, the least recently used dropped first.
class FaceCache {
public:
    ~FaceCache() { shutDown(); }

    bool start() {
        if (library_) return true;
        return FT_Init_FreeType(&library_) == 0;
    }

    void shutDown() {
        for (auto& entry : faces_) FT_Done_Face(entry.face);
        faces_.clear();
        if (library_) FT_Done_FreeType(library_);
        library_ = nullptr;
    }

    /// Closes the faces read from the file at `path`, whatever font text named it.
    void forget(const std::string& path) {
        std::erase_if(faces_, [&](const Entry& entry) {
            if (entry.path != path && entry.key != path) return false;
            FT_Done_Face(entry.face);
            return true;
        });
    }

    /// A face without one, and the reason, when the face cannot be had.
    OpenFace fetch(const char* fontText, const char** error) {
        if (!start()) {
            *error = "Failure to initialize font library";
            return {};
        }
        const std::string_view key = fontText ? fontText : "";
        for (auto it = faces_.begin(); it != faces_.end(); ++it) {
            if (it->key != key) continue;
            if (it != faces_.begin()) faces_.splice(faces_.begin(), faces_, it);
            return faces_.front().open();
        }
        const std::string path = resolveFontPath(fontText);
        if (path.empty()) {
            *error = "Could not find/open font";
            return {};
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
            *error = "Could not read font";
            return {};
        }
        FT_Size metricSize = nullptr;
        if (FT_New_Size(face, &metricSize) != 0) {
            FT_Done_Face(face);
            *error = "Could not read font";
            return {};
        }
        attachMetrics(face, path);
        if (faces_.size() == kCachedFaces) {
            FT_Done_Face(faces_.back().face);
            faces_.pop_back();
        }
        faces_.push_front(
            {std::string(key), path, face, {.size = metricSize}, {.size = face->size}, {}, readsAdvances(face)});
        return faces_.front().open();
    }

private:
    struct Entry {
        std::string key;
        std::string path;
        FT_Face face;
        FaceSize metric;
        FaceSize render;
        GlyphCache glyphs;
        bool readsAdvances;

        OpenFace open() { return {face, &path, readsAdvances, &metric, &render, &glyphs}; }
    };

    static void attachMetrics(FT_Face face, const std::string& path) {
        if (path.size() < 4) return;
        std::string suffix = path.substr(path.size() - 4);
        std::ranges::transform(suffix, suffix.begin(), [](unsigned char c) { return std::tolower(c); });
        if (suffix != ".pfa" && suffix != ".pfb") return;
        const std::string stem = path.substr(0, path.size() - 4);
        for (const char* metrics : {".afm", ".pfm"}) {
            if (isReadable(stem + metrics)) {
                FT_Attach_File(face, (stem + metrics).c_str());
                return;
            }
        }
    }

    FT_Library library_ = nullptr;
    std::list<Entry> faces_;
};

FaceCache& firstCache() {
    static FaceCache cache;
    return cache;
}

FaceCache& secondCache() {
    static FaceCache cache;
    return cache;
}

/// The blended colours of one call: anti-aliasing steps on palette images.
class TweenColors {
public:
    explicit TweenColors(gdImagePtr image) : image_(image) {}

    int fetch(int level, int background, int foreground) {
        if (foreground < 0) return 2 * level >= kTweenLevels ? -foreground : background;
        const auto key = std::make_tuple(level, background, foreground);
        if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
        const double part = static_cast<double>(level) / kTweenLevels;
        const auto mix = [&](int fg, int bg) { return static_cast<int>(part * fg + (1 - part) * bg); };
        const int color =
            gdImageColorResolve(image_, mix(gdImageRed(image_, foreground), gdImageRed(image_, background)),
                                mix(gdImageGreen(image_, foreground), gdImageGreen(image_, background)),
                                mix(gdImageBlue(image_, foreground), gdImageBlue(image_, background)));
        cache_.emplace(key, color);
        return color;
    }

private:
    gdImagePtr image_;
    std::unordered_map<std::tuple<int, int, int>, int, KeyHash> cache_;
};

/// The image's clip rectangle, looked up once for a whole bitmap.
struct Clip {
    explicit Clip(gdImagePtr image) { gdImageGetClip(image, &x1, &y1, &x2, &y2); }
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// Coverage from 0 to 255 of a grey value of a bitmap of that many greys.
int greyCoverage(int value, int numGrays) {
    const int grays = numGrays > 1 ? numGrays - 1 : 255;
    return value * 255 / grays;
}

/// Coverage from 0 to 255 of a pixel of the bitmap.
int coverageAt(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
    const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    return greyCoverage(line[column], bitmap.num_grays);
}

/// The rows and columns of a bitmap drawn at a pen position that fall within the image's clip.
struct ClippedBitmap {
    ClippedBitmap(gdImagePtr image, const FT_Bitmap& bitmap, int penX, int penY) {
        const Clip clip(image);
        const auto first = [](int pen, int low) { return static_cast<unsigned>(std::max(0, low - pen)); };
        const auto end = [](int pen, int high, unsigned size) {
            return static_cast<unsigned>(std::clamp<long>(static_cast<long>(high) - pen + 1, 0, size));
        };
        firstRow = first(penY, clip.y1);
        endRow = end(penY, clip.y2, bitmap.rows);
        firstColumn = first(penX, clip.x1);
        endColumn = end(penX, clip.x2, bitmap.width);
    }

    unsigned firstRow, endRow, firstColumn, endColumn;
};

/// The least grey value of a bitmap of that many greys whose coverage is at least half: `greyCoverage` rounds
/// down, so `value * 255 / grays >= 128` holds exactly where `value * 255 >= 128 * grays`.
unsigned leastInkedGrey(int numGrays) {
    const unsigned grays = numGrays > 1 ? static_cast<unsigned>(numGrays - 1) : 255;
    return (128 * grays + 254) / 255;
}

constexpr uint64_t kEveryByte = 0x0101010101010101;

/// For each byte of a 1-bit bitmap, the 8 bytes of 8 pixels in memory, 0xFF where its bit is set: the leftmost
/// pixel is the byte's top bit and the first byte in memory.
constexpr std::array<uint64_t, 256> kInkMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (unsigned byte = 0; byte < masks.size(); ++byte) {
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            if ((byte & (0x80 >> pixel)) == 0) continue;
            const unsigned place = std::endian::native == std::endian::little ? pixel : 7 - pixel;
            masks[byte] |= uint64_t{0xFF} << (8 * place);
        }
    }
    return masks;
}();

/// Sets the pixels of a palette image that the glyph covers at least half to one index, as libgd stores an index
/// within the clip.
void drawThresholded(gdImagePtr image, int index, const FT_Bitmap& bitmap, int penX, int penY) {
    const ClippedBitmap window(image, bitmap, penX, penY);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const unsigned least = leastInkedGrey(bitmap.num_grays);
    const auto pixel = static_cast<unsigned char>(index);
    for (unsigned row = window.firstRow; row < window.endRow; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        unsigned char* out = image->pixels[penY + static_cast<int>(row)];
        if (mono) {
            // A byte at a time: eight blank pixels are passed over at once, and the eight pixels of a whole byte are
            // set together through its mask.
            for (unsigned column = window.firstColumn; column < window.endColumn;) {
                const unsigned byte = line[column >> 3];
                const unsigned byteEnd = std::min(window.endColumn, (column | 7) + 1);
                if (byte == 0) {
                    column = byteEnd;
                    continue;
                }
                if (byteEnd - column == 8) {
                    unsigned char* eight = out + (penX + static_cast<int>(column));
                    uint64_t pixels = 0;
                    std::memcpy(&pixels, eight, sizeof pixels);
                    const uint64_t mask = kInkMasks[byte];
                    pixels = (pixels & ~mask) | (pixel * kEveryByte & mask);
                    std::memcpy(eight, &pixels, sizeof pixels);
                    column = byteEnd;
                    continue;
                }
                for (; column < byteEnd; ++column) {
                    if (byte & (0x80 >> (column & 7))) out[penX + static_cast<int>(column)] = pixel;
                }
            }
            continue;
        }
        for (unsigned column = window.firstColumn; column < window.endColumn; ++column) {
            if (line[column] >= least) out[penX + static_cast<int>(column)] = pixel;
        }
    }
}

const char* drawBitmap(TweenColors& tweens, gdImagePtr image, int color, const FT_Bitmap& bitmap, int penX, int penY) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return "Unsupported ft_pixel_mode";
    }
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO || color < 0;
    const int foreground = color < 0 ? -color : color;
    if (mono && !image->trueColor) {
        drawThresholded(image, foreground, bitmap, penX, penY);
        return nullptr;
    }
    const ClippedBitmap window(image, bitmap, penX, penY);
    for (unsigned row = window.firstRow; row < window.endRow; ++row) {
        const int y = penY + static_cast<int>(row);
        for (unsigned column = window.firstColumn; column < window.endColumn; ++column) {
            const int x = penX + static_cast<int>(column);
            const int coverage = coverageAt(bitmap, row, column);
            if (coverage == 0) continue;
            if (mono) {
                if (coverage >= 128) gdImageSetPixel(image, x, y, foreground);
                continue;
            }
            if (image->trueColor) {
                const int opacity = coverage * (gdAlphaMax - gdTrueColorGetAlpha(foreground)) / 255;
                const int pixel = gdTrueColorAlpha(gdTrueColorGetRed(foreground), gdTrueColorGetGreen(foreground),
                                                   gdTrueColorGetBlue(foreground), gdAlphaMax - opacity);
                const int existing = gdImageGetTrueColorPixel(image, x, y);
                image->tpixels[y][x] = image->alphaBlendingFlag ? gdAlphaBlend(existing, pixel) : pixel;
                continue;
            }
            const int level = (coverage * kTweenLevels + 127) / 255;
            if (level == 0) continue;
            // Within the clip a palette pixel is its index, which libgd would read and store just so.
            unsigned char& pixel = image->pixels[y][x];
            const int tween = level >= kTweenLevels ? foreground : tweens.fetch(level, pixel, foreground);
            if (tween >= 0) pixel = static_cast<unsigned char>(tween);
        }
    }
    return nullptr;
}

/// Keeps a copy of the glyph slot's rendering; a full cache starts again.
const RenderedGlyph& remember(GlyphCache& glyphs, const GlyphKey& key, const FT_GlyphSlotRec& slot) {
    if (glyphs.rendered.size() >= kCachedGlyphs) glyphs.rendered.clear();
    RenderedGlyph& kept = glyphs.rendered[key];
    kept.left = slot.bitmap_left;
    kept.top = slot.bitmap_top;
    kept.bitmap = slot.bitmap;
    const size_t size = static_cast<size_t>(std::abs(slot.bitmap.pitch)) * slot.bitmap.rows;
    if (slot.bitmap.buffer) kept.pixels.assign(slot.bitmap.buffer, slot.bitmap.buffer + size);
    kept.bitmap.buffer = kept.pixels.empty() ? nullptr : kept.pixels.data();
    return kept;
}

enum class CodeKind { Character, FontEncoding, Unicode, GlyphId };

/// What a string routine has been asked to draw.
struct Request {
    gdImagePtr image;
    int* box;
    int color;
    const char* fontFile;
    int x, y;
    double pointSize, angle;
    gdFTStringExtraPtr extra;
    int hinting;
    const char* const* glyphNames = nullptr;
    int glyphNameCount = 0;
};

bool selectFirstCharMap(FT_Face face, std::initializer_list<FT_Encoding> wanted) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (std::ranges::find(wanted, face->charmaps[i]->encoding) != wanted.end()) {
            return FT_Set_Charmap(face, face->charmaps[i]) == 0;
        }
    }
    return false;
}

const char* chooseCharMap(FT_Face face, CodeKind kind, const gdFTStringExtraPtr extra) {
    switch (kind) {
    case CodeKind::GlyphId: return nullptr;
    case CodeKind::FontEncoding:
        if (face->num_charmaps == 1)
            return FT_Set_Charmap(face, face->charmaps[0]) == 0 ? nullptr : "No character set found";
        return selectFirstCharMap(face, {FT_ENCODING_ADOBE_CUSTOM}) ? nullptr : "No character set found";
    case CodeKind::Unicode:
        if ((extra && (extra->flags & gdFTEX_CHARMAP) && extra->charmap != 0) ||
            !selectFirstCharMap(face, {FT_ENCODING_MS_SYMBOL, FT_ENCODING_UNICODE, FT_ENCODING_ADOBE_CUSTOM,
                                       FT_ENCODING_ADOBE_STANDARD})) {
            return "LibGD Error: Unicode encoding not found in font file.";
        }
        return nullptr;
    case CodeKind::Character:
        // Text arrives as Unicode, so a Unicode map comes first.
        for (const FT_Encoding wanted : {FT_ENCODING_UNICODE, FT_ENCODING_MS_SYMBOL, FT_ENCODING_ADOBE_CUSTOM,
                                         FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_LATIN_1}) {
            if (selectFirstCharMap(face, {wanted})) return nullptr;
        }
        if (face->num_charmaps > 0) {
            FT_Set_Charmap(face, face->charmaps[0]);
            return nullptr;
        }
        return "No character set found";
    }
    return nullptr;
}

/// The two pens of a string: the drawing pen places the glyphs and fills the advance list, the measuring pen
/// makes the bounding box. Both are at the metric resolution.
struct Pens {
    double drawX = 0, drawY = 0;        ///< pixels
    FT_Pos measureX = 0, measureY = 0;  ///< 1/64 pixel, y growing downwards
};

/// The extremes of the glyph boxes along the measuring pen, in 1/64 pixel at the metric resolution.
struct Extent {
    FT_Pos minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;

    void add(FT_Pos left, FT_Pos top, FT_Pos right, FT_Pos bottom) {
        if (!any) {
            *this = {left, top, right, bottom, true};
            return;
        }
        minX = std::min(minX, left), minY = std::min(minY, top);
        maxX = std::max(maxX, right), maxY = std::max(maxY, bottom);
    }
};

/// A copy that the caller releases with `free`, as libgd's callers expect; null when memory is short.
char* mallocCopy(const std::string& text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

/// The glyph of a code: by the name given for its position where the face has glyph names, else by the character.
FT_UInt glyphOf(FT_Face face, const Request& request, size_t position, uint32_t code, CodeKind kind) {
    if (kind == CodeKind::GlyphId) return code;
    FT_UInt glyph = 0;
    const char* name = request.glyphNames && static_cast<int>(position) < request.glyphNameCount
                           ? request.glyphNames[position]
                           : nullptr;
    if (name && FT_HAS_GLYPH_NAMES(face)) glyph = FT_Get_Name_Index(face, name);
    // A name that the face lacks falls back to the character, which it may well have.
    if (glyph == 0) glyph = FT_Get_Char_Index(face, code);
    return glyph;
}

/// The corners of the string's box on the image, turned by the angle, from the extent at the metric resolution.
void writeBox(const Request& request, const Extent& extent, double toHorizontal, double toVertical) {
    const double cosA = std::cos(request.angle), sinA = std::sin(request.angle);
    // A pixel of the metric resolution around the ink, as libgd gives it, for rounding.
    const double minX = static_cast<double>(extent.minX - kMetricResolution);
    const double minY = static_cast<double>(extent.minY - kMetricResolution);
    const double maxX = static_cast<double>(extent.maxX + kMetricResolution);
    const double maxY = static_cast<double>(extent.maxY + kMetricResolution);
    const double scaleX = toHorizontal / 64, scaleY = toVertical / 64;
    // Lower left, lower right, upper right, upper left, y growing downwards before the turn.
    const double corners[4][2] = {{minX, maxY}, {maxX, maxY}, {maxX, minY}, {minX, minY}};
    for (int i = 0; i < 4; ++i) {
        const double px = corners[i][0], py = corners[i][1];
        request.box[2 * i] = penPixel(request.x + (px * cosA + py * sinA) * scaleX);
        request.box[2 * i + 1] = penPixel(request.y - (px * sinA - py * cosA) * scaleY);
    }
}

/// How the extra record and the face ask a string to be set.
struct Setting {
    int hdpi = kDefaultResolution, vdpi = kDefaultResolution;
    double lineSpacing = kDefaultLineSpacing;
    bool kerning = false;
    bool wantAdvances = false;
    bool render = false;
};

Setting settingOf(const Request& request, FT_Face face, CodeKind kind) {
    const gdFTStringExtraPtr extra = request.extra;
    Setting setting;
    const bool hasResolution = extra && (extra->flags & gdFTEX_RESOLUTION);
    if (hasResolution && extra->hdpi > 0) setting.hdpi = extra->hdpi;
    if (hasResolution && extra->vdpi > 0) setting.vdpi = extra->vdpi;
    if (extra && (extra->flags & gdFTEX_LINESPACE)) setting.lineSpacing = extra->linespacing;
    // libgd's own routine kerns fixed-width faces too.
    setting.kerning = !(extra && (extra->flags & gdFTEX_DISABLE_KERNING)) && FT_HAS_KERNING(face) &&
                      (kind == CodeKind::Character || !FT_IS_FIXED_WIDTH(face));
    setting.wantAdvances = extra && (extra->flags & gdFTEX_XSHOW);
    setting.render = request.image && (request.image->trueColor || (request.color >= -255 && request.color <= 255));
    return setting;
}

/// One string set in an open face: the face at its two sizes, the turn and the load flags, the pens and what they
/// gathered. The face keeps its rendering size as the active one between strings.
/// Glyph space to the drawing, turned by the angle and, when mirrored, with the glyph's up pointing down; a slant leans
/// the up along the baseline.
FT_Matrix glyphMatrixOf(double cosA, double sinA, bool mirrored, double stretch, double slant) {
    const double up = mirrored ? -std::cos(slant) : std::cos(slant), lean = std::sin(slant);
    return {static_cast<FT_Fixed>(cosA * stretch * 0x10000), static_cast<FT_Fixed>((cosA * lean - sinA * up) * 0x10000),
            static_cast<FT_Fixed>(sinA * stretch * 0x10000),
            static_cast<FT_Fixed>((sinA * lean + cosA * up) * 0x10000)};
}

/// How much wider than their natural width the extra record asks the glyphs to be drawn; below 0 they are mirrored
/// and set backwards.
double stretchOf(const gdFTStringExtraPtr extra) {
    if (!extra || !(extra->flags & woxFTEX_STRETCH)) return 1;
    const double stretch = static_cast<const woxFTStringExtra*>(extra)->stretch;
    return stretch != 0 ? stretch : 1;
}

/// The slant that the extra record asks the glyphs to be drawn at, in radians; 0 for upright glyphs.
double slantOf(const gdFTStringExtraPtr extra) {
    if (!extra || !(extra->flags & woxFTEX_SLANT)) return 0;
    return static_cast<const woxFTStringExtra*>(extra)->slant;
}

class Typesetter {
public:
    Typesetter(const Request& request, const OpenFace& face, CodeKind kind)
        : request_(request),
          face_(face.face),
          glyphs_(*face.glyphs),
          metricSize_(*face.metric),
          renderSize_(*face.render),
          kind_(kind),
          setting_(settingOf(request, face.face, kind)),
          charSize_(static_cast<FT_F26Dot6>(request.pointSize * 64)),
          cosA_(std::cos(request.angle)),
          sinA_(std::sin(request.angle)),
          stretch_(stretchOf(request.extra)),
          matrix_(glyphMatrixOf(cosA_, sinA_, request.extra && (request.extra->flags & woxFTEX_MIRROR), stretch_,
                                slantOf(request.extra))),
          loadFlags_((request.hinting == 2 ? FT_LOAD_FORCE_AUTOHINT : FT_LOAD_DEFAULT) |
                     (request.color < 0 ? FT_LOAD_TARGET_MONO : 0)),
          renderMode_(request.color < 0 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL),
          // A line feed moves down by whole pixel rows of the metric resolution.
          lineStep_(static_cast<FT_Pos>(setting_.lineSpacing * request.pointSize * 64 * kMetricResolution / 72) &
                    ~static_cast<FT_Pos>(63)),
          toHorizontal_(static_cast<double>(setting_.hdpi) / kMetricResolution),
          toVertical_(static_cast<double>(setting_.vdpi) / kMetricResolution),
          advancesRead_(face.readsAdvances),
          tweens_(request.image) {}

    /// Sets the sizes and the character map; the reason when the face cannot take them.
    const char* prepareFace();
    /// Draws and measures the codes, then hands over the advance list and the box.
    const char* set(std::span<const uint32_t> codes);

private:
    /// Leaves the face as the next caller expects it, whichever way the drawing ends.
    struct Restore {
        FT_Face face;
        FT_Size size;
        ~Restore() {
            FT_Set_Transform(face, nullptr, nullptr);
            FT_Activate_Size(size);
        }
    };

    /// A carriage return or line feed of text given as characters starts the pens again. False for any other code.
    bool startLine(uint32_t code);
    void kern(FT_UInt previous, FT_UInt glyph);
    /// Measures, draws and advances past one glyph.
    const char* place(FT_UInt glyph);
    const MeasuredGlyph* measure(FT_UInt glyph);
    const RenderedGlyph* renderGlyph(FT_UInt glyph, const char** failure);
    void appendAdvance(bool spaced);
    /// A length along the baseline at the stretch of the glyphs.
    FT_Pos stretched(FT_Pos length) const {
        return stretch_ == 1 ? length : static_cast<FT_Pos>(std::lround(static_cast<double>(length) * stretch_));
    }

    const Request& request_;
    FT_Face face_;
    GlyphCache& glyphs_;
    FaceSize& metricSize_;
    FaceSize& renderSize_;
    const CodeKind kind_;
    const Setting setting_;
    const FT_F26Dot6 charSize_;
    const double cosA_, sinA_;
    const double stretch_;
    FT_Matrix matrix_;
    const FT_Int32 loadFlags_;
    const FT_Render_Mode renderMode_;
    const FT_Pos lineStep_;
    const double toHorizontal_, toVertical_;
    /// Whether the unhinted advances are read from the font without loading the glyphs.
    const bool advancesRead_;
    TweenColors tweens_;
    Pens pens_;
    Extent extent_;
    std::string advances_;
    double lastAdvanceStart_ = 0;
};

const char* Typesetter::prepareFace() {
    if ((setting_.render && !renderSize_.activate(face_, charSize_, setting_.hdpi, setting_.vdpi)) ||
        !metricSize_.activate(face_, charSize_, kMetricResolution, kMetricResolution)) {
        FT_Activate_Size(renderSize_.size);
        return "Could not set character size";
    }
    if (const char* mapError = chooseCharMap(face_, kind_, request_.extra)) {
        FT_Activate_Size(renderSize_.size);
        return mapError;
    }
    return nullptr;
}

const char* Typesetter::set(std::span<const uint32_t> codes) {
    const Restore restore{face_, renderSize_.size};
    FT_UInt previous = 0;
    for (size_t position = 0; position < codes.size(); ++position) {
        const uint32_t code = codes[position];
        if (startLine(code)) {
            previous = 0;
            continue;
        }
        const FT_UInt glyph = glyphOf(face_, request_, position, code, kind_);
        if (setting_.kerning && previous && glyph) kern(previous, glyph);
        if (setting_.wantAdvances && position > 0) appendAdvance(true);
        if (const char* failure = place(glyph)) return failure;
        previous = glyph;
    }

    if (setting_.wantAdvances) {
        appendAdvance(false);
        request_.extra->xshow = mallocCopy(advances_);
    }
    if (request_.box) writeBox(request_, extent_, toHorizontal_, toVertical_);
    return nullptr;
}

bool Typesetter::startLine(uint32_t code) {
    if ((kind_ != CodeKind::Character && kind_ != CodeKind::Unicode) || (code != '\r' && code != '\n')) return false;
    // The drawing pen starts again; in text given as characters the measuring pen follows it.
    pens_.drawX = 0;
    if (code == '\n') pens_.drawY += static_cast<double>(lineStep_) / 64;
    if (kind_ == CodeKind::Character) {
        pens_.measureX = 0;
        if (code == '\n') pens_.measureY += lineStep_;
    }
    return true;
}

void Typesetter::kern(FT_UInt previous, FT_UInt glyph) {
    FT_Activate_Size(metricSize_.size);
    FT_Vector delta{};
    FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &delta);
    pens_.measureX += stretched(delta.x);
    pens_.drawX += static_cast<double>(delta.x) * stretch_ / 64;
}

const char* Typesetter::place(FT_UInt glyph) {
    const MeasuredGlyph* measured = measure(glyph);
    if (!measured) return "Problem loading glyph";
    const FT_Pos top = pens_.measureY - measured->bearingY;
    // Glyphs set backwards reach from their pen to the left.
    const FT_Pos start = pens_.measureX + stretched(measured->bearingX);
    const FT_Pos end = pens_.measureX + stretched(measured->advance);
    extent_.add(std::min(start, end), top, std::max(start, end), top + measured->height);
    if (setting_.render) {
        const char* failure = nullptr;
        const RenderedGlyph* rendered = renderGlyph(glyph, &failure);
        if (!rendered) return failure;
        const double x = request_.x + (pens_.drawX * cosA_ + pens_.drawY * sinA_) * toHorizontal_ + rendered->left;
        const double y = request_.y - (pens_.drawX * sinA_ - pens_.drawY * cosA_) * toVertical_ - rendered->top;
        if (const char* drawError =
                drawBitmap(tweens_, request_.image, request_.color, rendered->bitmap, penPixel(x), penPixel(y))) {
            return drawError;
        }
    }
    // Bytes in the font's own encoding advance by the hinted width; everything else by the unhinted one.
    pens_.drawX += stretch_ * (kind_ == CodeKind::FontEncoding ? static_cast<double>(measured->advance) / 64
                                                               : static_cast<double>(measured->linearAdvance) / 65536);
    pens_.measureX += stretched(measured->advance);
    return nullptr;
}

const MeasuredGlyph* Typesetter::measure(FT_UInt glyph) {
    // A string drawn without its box, in any but the font's own encoding, takes the unhinted advances alone, which
    // FreeType reads from the outline formats without loading the glyphs.
    const bool advanceOnly = advancesRead_ && !request_.box && kind_ != CodeKind::FontEncoding;
    const FT_Int32 flags = advanceOnly ? FT_LOAD_NO_HINTING : loadFlags_;
    const MetricKey key{charSize_, flags, glyph};
    if (const auto found = glyphs_.measured.find(key); found != glyphs_.measured.end()) return &found->second;
    FT_Activate_Size(metricSize_.size);
    if (advanceOnly) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, glyph, flags, &advance) != 0) return nullptr;
        if (glyphs_.measured.size() >= kCachedGlyphs) glyphs_.measured.clear();
        return &(glyphs_.measured[key] = {0, 0, 0, 0, advance});
    }
    FT_Set_Transform(face_, nullptr, nullptr);
    if (FT_Load_Glyph(face_, glyph, flags) != 0) return nullptr;
    if (glyphs_.measured.size() >= kCachedGlyphs) glyphs_.measured.clear();
    const FT_Glyph_Metrics& metrics = face_->glyph->metrics;
    return &(glyphs_.measured[key] = {metrics.horiAdvance, metrics.horiBearingX, metrics.horiBearingY, metrics.height,
                                      face_->glyph->linearHoriAdvance});
}

const RenderedGlyph* Typesetter::renderGlyph(FT_UInt glyph, const char** failure) {
    const GlyphKey key{charSize_,  setting_.hdpi, setting_.vdpi, matrix_.xx,  matrix_.xy,
                       matrix_.yx, matrix_.yy,    loadFlags_,    renderMode_, glyph};
    if (const auto found = glyphs_.rendered.find(key); found != glyphs_.rendered.end()) return &found->second;
    FT_Activate_Size(renderSize_.size);
    FT_Set_Transform(face_, &matrix_, nullptr);
    if (FT_Load_Glyph(face_, glyph, loadFlags_) != 0) {
        *failure = "Problem loading glyph";
        return nullptr;
    }
    if (FT_Render_Glyph(face_->glyph, renderMode_) != 0) {
        *failure = "Problem rendering glyph";
        return nullptr;
    }
    return &remember(glyphs_, key, *face_->glyph);
}

void Typesetter::appendAdvance(bool spaced) {
    // As "%g" writes them, which `to_chars` does without the cost of printf.
    constexpr int kSignificantDigits = 6;
    char number[32];
    const auto written = std::to_chars(number, std::end(number), (pens_.drawX - lastAdvanceStart_) * toHorizontal_,
                                       std::chars_format::general, kSignificantDigits);
    advances_.append(number, static_cast<size_t>(written.ptr - number));
    if (spaced) advances_ += ' ';
    lastAdvanceStart_ = pens_.drawX;
}

/// The one drawing loop behind every string routine.
const char* drawCodes(FaceCache& cache, const Request& request, std::span<const uint32_t> codes, CodeKind kind) {
    const char* error = nullptr;
    const OpenFace opened = cache.fetch(request.fontFile, &error);
    if (!opened.face) return error;
    if (request.extra && (request.extra->flags & gdFTEX_RETURNFONTPATHNAME)) {
        request.extra->fontpath = mallocCopy(*opened.path);
    }
    Typesetter typesetter(request, opened, kind);
    if (const char* failure = typesetter.prepareFace()) return failure;
    return typesetter.set(codes);
}

/// Unicode values of UTF-8 text with libgd's numeric entities.
std::vector<uint32_t> decodeUTF8(const char* text) {
    std::vector<uint32_t> codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (size_t i = 0; bytes[i];) {
        if (bytes[i] == '&' && bytes[i + 1] == '#') {
            size_t j = i + 2;
            const bool hex = bytes[j] == 'x' || bytes[j] == 'X';
            if (hex) ++j;
            uint32_t value = 0;
            size_t digits = 0;
            for (; std::isxdigit(bytes[j]) && (hex || std::isdigit(bytes[j])); ++j, ++digits) {
                value =
                    value * (hex ? 16 : 10) + (std::isdigit(bytes[j]) ? bytes[j] - '0' : (bytes[j] | 0x20) - 'a' + 10);
            }
            if (digits > 0 && bytes[j] == ';') {
                codes.push_back(value);
                i = j + 1;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        int extraBytes = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t value = extraBytes == 0 ? lead : lead & (0x3F >> extraBytes);
        size_t j = i + 1;
        for (; extraBytes > 0 && (bytes[j] & 0xC0) == 0x80; --extraBytes, ++j) value = value << 6 | (bytes[j] & 0x3F);
        codes.push_back(extraBytes == 0 ? value : lead);
        i = extraBytes == 0 ? j : i + 1;
    }
    return codes;
}

std::vector<uint32_t> widen(std::span<const uint16_t> values) {
    return {values.begin(), values.end()};
}

}  // namespace

const char* gdImageStringFTEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                              double pointSize, double angle, const char* text, gdFTStringExtraPtr extra,
                              const char* const* glyphNames, int glyphNameCount, double* /*glyphWidths*/,
                              int /*glyphWidthCount*/, int hinting) {
    Request request{image, box, color, fontFile, x, y, pointSize, angle, extra, hinting, glyphNames, glyphNameCount};
    return drawCodes(firstCache(), request, decodeUTF8(text), CodeKind::Character);
}

const char* gdImageStringFTExDefEnc(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                    double pointSize, double angle, const unsigned char* bytes, int count,
                                    gdFTStringExtraPtr extra, double* /*glyphWidths*/, int hinting) {
    if (wox_gdFontCacheSetup() != 0) return "Failure to initialize font library";
    const std::vector<uint32_t> codes(bytes, bytes + std::max(count, 0));
    return drawCodes(secondCache(), {image, box, color, fontFile, x, y, pointSize, angle, extra, hinting}, codes,
                     CodeKind::FontEncoding);
}

const char* gdImageStringFTUnicodeEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                     double pointSize, double angle, const uint16_t* codes, int count,
                                     gdFTStringExtraPtr extra, double* /*glyphWidths*/, int hinting) {
    if (wox_gdFontCacheSetup() != 0) return "Failure to initialize font library";
    return drawCodes(secondCache(), {image, box, color, fontFile, x, y, pointSize, angle, extra, hinting},
                     widen({codes, static_cast<size_t>(std::max(count, 0))}), CodeKind::Unicode);
}

const char* gdImageStringFTIdentityEx(gdImagePtr image, int* box, int color, const char* fontFile, int x, int y,
                                      double pointSize, double angle, const uint16_t* glyphs, int count,
                                      gdFTStringExtraPtr extra, double* /*glyphWidths*/, int hinting) {
    if (wox_gdFontCacheSetup() != 0) return "Failure to initialize font library";
    return drawCodes(secondCache(), {image, box, color, fontFile, x, y, pointSize, angle, extra, hinting},
                     widen({glyphs, static_cast<size_t>(std::max(count, 0))}), CodeKind::GlyphId);
}

int wox_gdFaceHasCharacter(const char* fontFile, uint32_t character) {
    const char* error = nullptr;
    const OpenFace opened = firstCache().fetch(fontFile, &error);
    if (!opened.face || chooseCharMap(opened.face, CodeKind::Character, nullptr)) return -1;
    return FT_Get_Char_Index(opened.face, character) != 0 ? 1 : 0;
}

int wox_gdFaceHasCode(const char* fontFile, unsigned char code) {
    if (wox_gdFontCacheSetup() != 0) return -1;
    const char* error = nullptr;
    const OpenFace opened = secondCache().fetch(fontFile, &error);
    if (!opened.face || chooseCharMap(opened.face, CodeKind::FontEncoding, nullptr)) return -1;
    return FT_Get_Char_Index(opened.face, code) != 0 ? 1 : 0;
}

const char* wox_gdft_draw_FTBitmap(gdImagePtr image, int color, int x, int y, const FT_Bitmap* bitmap) {
    if (!image || !bitmap) return nullptr;
    TweenColors tweens(image);
    return drawBitmap(tweens, image, color, *bitmap, x, y);
}

int wox_gdFontCacheSetup() {
    return secondCache().start() ? 0 : -1;
}

void wox_gdFontCacheShutdown() {
    secondCache().shutDown();
}

void wox_gdFirstFontCacheShutdown() {
    firstCache().shutDown();
}

void wox_gdFontCacheForget(const char* path) {
    if (!path) return;
    firstCache().forget(path);
    secondCache().forget(path);
}
