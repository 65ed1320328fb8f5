#pragma once

#include <cstdint>

// The vocabularies of page content. A value that came from a file or a script may be none of those named here.

/// The kind of a `woxGraphicObject`. Scripts see these numbers.
enum class GraphObjectType : int32_t {
    Text = 0,
    Line = 1,
    Image = 2,
    Cell = 3,
    Tiff = 4,
    AFP = 6,
    Container = 7,
    Area = 9,
    Box = 10,
    CurvedLine = 11,
    FullArc = 12,
    PartialArc = 13,
    Fillet = 14,
    Marker = 15,
    Barcode = 16,
    Annotation = 17,
    BeginControl = 18,
    EndControl = 19,
    Reference = 20,
    Curve = 21,
    ReferenceList = 24,
    Undetermined = 32,  ///< No object's kind: the content of a clip before anything is known of it.
};

/// The GOCA mix modes.
enum class ColorMixType : int32_t { Default = 0, Overpaint = 2, LeaveAlone = 5 };

/// The GOCA line types, and two of our own.
enum class LineType : int32_t {
    Default = 0,
    Dotted = 1,
    ShortDashed = 2,
    DashDot = 3,
    DoubleDotted = 4,
    LongDashed = 5,
    DashDoubleDot = 6,
    Solid = 7,
    Invisible = 8,
    ExtendedWithStartPos = 9,  ///< A PDF line, with a dash array and a start position of its own.
    NotApplicable = 153,       ///< A presentation-text rule, or any line that was given no type.
};

/// The GOCA pattern symbols.
enum class PatternSymbolType : int32_t {
    PAT_DEFAULT = 0,
    DOTTED_PATTERN_1,
    DOTTED_PATTERN_2,
    DOTTED_PATTERN_3,
    DOTTED_PATTERN_4,
    DOTTED_PATTERN_5,
    DOTTED_PATTERN_6,
    DOTTED_PATTERN_7,
    DOTTED_PATTERN_8,
    VERTICAL_LINES,
    HORIZONTAL_LINES,
    DIAGONAL_BLTR_1,
    DIAGONAL_BLTR_2,
    DIAGONAL_TLBR_1,
    DIAGONAL_TLBR_2,
    NO_FILL,
    SOLID_FILL,
};

/// The GOCA marker symbols.
enum class MarkerSymbol : uint8_t {
    Default = 0,
    Cross = 1,
    Plus = 2,
    Diamond = 3,
    Square = 4,
    SixPointStar = 5,
    EightPointStar = 6,
    FilledDiamond = 7,
    FilledSquare = 8,
    Dot = 9,
    Circle = 10,
    Blank = 64,
};

/// The direction of a GOCA character string.
enum class CharacterDirection : int32_t { Default = 0, LeftToRight, TopToBottom, RightToLeft, BottomToTop };

/// How `woxGraphicObject::saveAs` is to save an image; 0 leaves a value as it is.
struct _FormatParameters {
    int32_t resolution = 0;
    int32_t quality = 0;
    int32_t width = 0;
    int32_t height = 0;
};
