#pragma once

/// The tokens of the switch list (key "PKEY"), each of which turns on a special behaviour:
/// `ini.isCustomer(switches::kUseGD)`.
namespace switches {

// Images
inline constexpr char kCells[] = "CELLS";
inline constexpr char kDownSampleImage[] = "DownSampleImage";
inline constexpr char kEncodeFlate[] = "ENC_FLATE";
inline constexpr char kEncodeJPEG[] = "ENC_JPEG";
inline constexpr char kIgnoreImageError[] = "IgnoreImageError";
inline constexpr char kNoImageResize[] = "NoImageResize";
inline constexpr char kForceIOCAByteAlign[] = "FORCEIOCABYTEALIGN";
inline constexpr char kForceAFPBilevelColor[] = "ForceAFPBilevelColor";
inline constexpr char kOrderedDither[] = "ocdither";
inline constexpr char kBayerDither[] = "bayerdither";
inline constexpr char kFloydDither[] = "fldither";

// Rendering and PDF input
inline constexpr char kUseGD[] = "UseGD";
inline constexpr char kTransparent[] = "Transparent";
inline constexpr char kMonoPDFRenderer[] = "MonoPDFRenderer";
inline constexpr char kUseXPDFDither[] = "UseXPDFDither";
inline constexpr char kSlice[] = "SLICE";
inline constexpr char kForceLinesAsGOCA[] = "ForceLinesAsGOCA";
inline constexpr char kNoClipping[] = "NoClipping";
inline constexpr char kEvalT3GD[] = "EvalT3GD";

// The log
inline constexpr char kFlushLog[] = "FlushLog";

// Behaviour made for single installations
inline constexpr char kQuarrelby[] = "QUARRELBY";
inline constexpr char kPevranto[] = "PEVRANTO";
inline constexpr char kHolmRosten[] = "HOLM_ROSTEN";
inline constexpr char kDruva[] = "DRUVA";
inline constexpr char kOlkMr[] = "OLK-MR";
inline constexpr char kKorvane[] = "KORVANE";
inline constexpr char kTimbrell[] = "TIMBRELL";
inline constexpr char kPellora[] = "PELLORA";

}  // namespace switches
