#include <algorithm>
#include <cctype>
#include <string>

#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

using namespace settingText;

namespace {

using EncodeType = WOXIMG_ENCODETYPE;

constexpr Named<_woxFileFormat> kInputFormats[] = {
    {"AFP", _woxFileFormat::AFP},       {"AFPIN", _woxFileFormat::AFP},   {"ASCII", _woxFileFormat::ASCII},
    {"ASCIIIN", _woxFileFormat::ASCII}, {"LPD", _woxFileFormat::LPD},     {"LPDIN", _woxFileFormat::LPD},
    {"TIFF", _woxFileFormat::TIFF},     {"TIFFIN", _woxFileFormat::TIFF}, {"PDF", _woxFileFormat::PDF},
    {"PDFIN", _woxFileFormat::PDF},     {"JPEG", _woxFileFormat::JPEG},   {"JPEGIN", _woxFileFormat::JPEG},
    {"GIF", _woxFileFormat::GIF},       {"GIFIN", _woxFileFormat::GIF},   {"BMP", _woxFileFormat::BMP},
    {"BMPIN", _woxFileFormat::BMP},     {"PCX", _woxFileFormat::PCX},     {"PCXIN", _woxFileFormat::PCX},
    {"MMD", _woxFileFormat::MMD},       {"MMDIN", _woxFileFormat::MMD},   {"HTML", _woxFileFormat::HTML},
    {"HTMLIN", _woxFileFormat::HTML},   {"XML", _woxFileFormat::XML},     {"XMLIN", _woxFileFormat::XML},
    {"PNGIN", _woxFileFormat::PNG},  // "PNG" is no name: it leaves the format to be detected
};

constexpr Named<OutputFormat> kOutputFormats[] = {
    {"AFP", OutputFormat::AFP},   {"ASCII", OutputFormat::ASCII}, {"GIF", OutputFormat::GIF},
    {"HTML", OutputFormat::HTML}, {"JPEG", OutputFormat::JPEG},   {"JPG", OutputFormat::JPEG},
    {"PDF", OutputFormat::PDF},   {"PNG", OutputFormat::PNG},     {"TIFF", OutputFormat::TIFF},
    {"TIF", OutputFormat::TIFF},  {"XML", OutputFormat::XML},     {"PDFA", OutputFormat::PDFA},
    {"PCX", OutputFormat::PCX},   {"PDFUA", OutputFormat::PDFUA},
};

constexpr Named<OutputFormat> kExtensions[] = {
    {"afp", OutputFormat::AFP},  {"txt", OutputFormat::ASCII}, {"gif", OutputFormat::GIF}, {"html", OutputFormat::HTML},
    {"jpg", OutputFormat::JPEG}, {"pdf", OutputFormat::PDF},   {"png", OutputFormat::PNG}, {"tif", OutputFormat::TIFF},
    {"xml", OutputFormat::XML},  {"pdf", OutputFormat::PDFA},  {"pcx", OutputFormat::PCX}, {"pdf", OutputFormat::PDFUA},
};

constexpr Named<EncodeType> kFormatTypes[] = {
    {"UNCOMPRESSED", EncodeType::TiffUncompressed},
    {"HUFFMAN", EncodeType::TiffCcittRle},
    {"G3_FAX", EncodeType::TiffG3_1D},
    {"G3", EncodeType::TiffG3_1D},
    {"G3D", EncodeType::TiffG3_1D},
    {"G4_FAX", EncodeType::TiffG4},
    {"G4", EncodeType::TiffG4},
    {"G4_FAX_FO", EncodeType::TiffG4},
    {"G4D", EncodeType::TiffG4},
    {"JPG", EncodeType::TiffJpeg},
    {"LZW", EncodeType::TiffLzw},
    {"PACK", EncodeType::TiffPackBits},
    {"JPEG", EncodeType::Jpeg},
    {"PNG", EncodeType::Png},
    {"GIF", EncodeType::Gif},
    {"PCX", EncodeType::Pcx},
    {"BW", woxIni::kFormatTypeBW},
};

}  // namespace

const char* woxIni::getInputFormatAsText() const {
    return inputFormat_ == _woxFileFormat::PNG ? "PNG" : nameOf(kInputFormats, inputFormat_, "AFP");
}

void woxIni::setInputFormat(const char* text) {
    const auto format = valueOf(kInputFormats, setMutator(text).get());
    inputFormat_ = format.value_or(_woxFileFormat::AFP);
    if (format) setUserDefinedIniAttributeFlag(UserSetting::InputFormat);
}

const char* woxIni::getOutputFormatAsText() const {
    if (outputFormat_ == OutputFormat::PDFA) return "PDF/A";
    if (outputFormat_ == OutputFormat::PDFUA) return isPDFAOutput() ? "PDFA/UA" : "PDF/UA";
    return nameOf(kOutputFormats, outputFormat_, "");
}

const char* woxIni::getDefaultOutputFormatExt() const {
    return nameOf(kExtensions, outputFormat_, "");
}

bool woxIni::isOutputFormatName(const char* text) {
    return valueOf(kOutputFormats, setMutator(text).get()).has_value();
}

std::string woxIni::outputFormatNames() {
    std::string names;
    for (const auto& [name, format] : kOutputFormats) names.append(names.empty() ? "" : ", ").append(name);
    return names;
}

void woxIni::setOutputFormat(const char* text) {
    const auto format = valueOf(kOutputFormats, setMutator(text).get());
    outputFormat_ = format.value_or(OutputFormat::AFP);
    unknownOutputFormat_ = text && !format ? text : "";
    if (!text) return;
    if (hasAny(outputFormat_, OutputFormat::GIF | OutputFormat::JPEG | OutputFormat::PNG | OutputFormat::PCX)) {
        setFormatType(getOutputFormatAsText());
    }
    setUserDefinedIniAttributeFlag(UserSetting::OutputFormat);
}

const char* woxIni::getFormatTypeAsText() const {
    if (formatType_ == EncodeType::Gif || formatType_ == EncodeType::Pcx) return nullptr;
    if (applyDither_ && formatType_ == EncodeType::TiffG3_1D) return "G3_FAX(Dithered Output)";
    if (applyDither_ && formatType_ == EncodeType::TiffG4) return "G4_FAX(Dithered Output)";
    return nameOf(kFormatTypes, formatType_, nullptr);
}

void woxIni::setFormatType(const char* text) {
    const auto type = valueOf(kFormatTypes, text);
    formatType_ = type.value_or(EncodeType::TiffG4);
    if (isWord(text, "G3D") || isWord(text, "G4D")) applyDither_ = true;
    formatTypeWord_ = type ? std::string(settingText::withoutBlanks(orEmpty(text))) : std::string();
    std::ranges::transform(formatTypeWord_, formatTypeWord_.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!type) {
        warnAndLog(LogFlag::Detail, "Warning! Invalid Format Type (%s), %s\n", orEmpty(text),
                   outputFormat_ == OutputFormat::TIFF ? "Using default Format G4_FAX" : "Ignoring Format Type");
    }
    setUserDefinedIniAttributeFlag(UserSetting::FormatType);
}

void woxIni::setOPFileCreationMode(const char* text) {
    using enum FileCreationMode;
    for (const FileCreationMode mode : {ALL, DOC, PAGE, DOC_INDEX, DOC_COLD, DOC_MERGE}) {
        if (!isWord(text, fileCreationModeName(mode))) continue;
        fileCreationMode_ = mode;
        fileCreationModeGiven_ = true;
        if (mode == DOC_COLD) coldFormat_ = COLDFormat::Perl;
        return;
    }
    // A mode that is not known would split the output otherwise than asked, without a word.
    if (text) {
        warnOfInvalidValue("File Creation Mode", text,
                           (std::string("Using ") + fileCreationModeName(fileCreationMode_)).c_str());
    }
}
