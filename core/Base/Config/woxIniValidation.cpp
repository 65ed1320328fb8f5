#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "core/Base/Config/woxFilenamePattern.h"
#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFileInfo.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using EncodeType = WOXIMG_ENCODETYPE;

constexpr char kPatternPerDocument[] = "\"%s_%s.%ld\",SPOOLNAME,PID,DOCID";
constexpr char kPatternPerPage[] = "\"%s_%s.%ld.%ld\",SPOOLNAME,PID,DOCID,PAGEID";
/// RC4, weak, and asked for by this key length only.
constexpr int kWeakPDFKeyLength = 40;

}  // namespace

bool woxIni::validateSelf() {
    validateLineDataMode();
    validateSinglePageOutput();
    if (outputFormat_ == OutputFormat::HTML) validateHTMLOutput();
    if (outputFormat_ != OutputFormat::AFP) setResourceGroup("0");
    processAFPColors();
    validateFileCreationMode();
    validateFilenamePattern();
    validateDocumentRange();
    bool usable = validateKnownOutputFormat() && validateOutputFormat() && validateStandardOutput();
    validatePreview();
    if (isPDFAOutput()) validatePDFAOutput();
    validatePDFSecurity();

    resolveOSMacro();
    evaluateOutputSizeFromOutputScaleMacro();
    validateScaleToSize();

    if (isPDFOutput(outputFormat_)) {
        getPDFOutConfig()->setQuiet(quiet_);
        usable = usable && getPDFOutConfig()->validateSelf(getINIFilePath());
    } else {
        warnOfUnusedAttachments();
    }
    parseInputResolutions();
    return usable;
}

void woxIni::validateLineDataMode() {
    if (inputFormat_ != _woxFileFormat::LPD || fileCreationMode_ == FileCreationMode::DOC_COLD) return;
    // Line data is always read so; only a mode that the user chose is worth a word.
    if (fileCreationModeGiven_) {
        printUnlessQuiet("Warning! Invalid file creation mode (%s) for LPD, forcing DOC_COLD\n",
                         fileCreationModeName(fileCreationMode_));
    }
    fileCreationMode_ = FileCreationMode::DOC_COLD;
}

void woxIni::validateSinglePageOutput() {
    using enum OutputFormat;
    if (hasAny(outputFormat_, GIF | JPEG | PNG | PCX)) {
        singlePageOutput_ = true;
    } else if (singlePageOutput_ && !hasAny(outputFormat_, HTML | TIFF)) {
        printConsole("Warning! Single page output is not allowed for requested output format. Option is ignored.\n");
        singlePageOutput_ = false;
    }
}

void woxIni::validateHTMLOutput() {
    // A writer script of the user's own may hold on to the document until its last page is written. The shipped
    // one keeps nothing of a page, so its pages are written as they come and a long spool does not keep them all.
    if (!isDefault(UserSetting::ScriptWriter)) immediatePageWrite_ = false;

    // Only once: by the next validation the name has been rebased.
    if (isDefault(UserSetting::ScriptWriter) && !std::exchange(htmlWriterInstalled_, true)) {
        setPath(scriptWriter_, "html.pm", PathSetting::ScriptWriter);
    }
}

void woxIni::validateFileCreationMode() {
    using enum FileCreationMode;
    if (fileCreationMode_ != ALL) uniqueFileName_ = true;
    if (fileCreationMode_ == DOC_INDEX || fileCreationMode_ == DOC_COLD) immediatePageWrite_ = false;
    if (fileCreationMode_ == DOC_COLD) {
        coldFormat_ = COLDFormat::Perl;
        return;
    }
    // Only the scripted mode runs the script, and the run would otherwise pass it by without a word.
    if (!isDefault(UserSetting::ScriptProcedure)) {
        printUnlessQuiet(
            "Warning! The script of -sp: runs with -DOC_COLD only: -%s converts without it. Give -DOC_COLD to run "
            "it.\n",
            fileCreationModeName(fileCreationMode_));
    }
    if (memoryOutputStream_ && isProductType(ProductType::CommandLine)) {
        printConsole(
            "Warning! Memory output stream is not allowed for file creation mode other than \"doc_cold\". "
            "Option is ignored.\n");
        memoryOutputStream_ = false;
    }
}

void woxIni::validateFilenamePattern() {
    if (isDefault(UserSetting::FilenamePattern) && (uniqueFileName_ || singlePageOutput_)) {
        setFilenamePattern(singlePageOutput_ ? kPatternPerPage : kPatternPerDocument);
        resetUserDefinedIniAttributeFlag(UserSetting::FilenamePattern);
    }
    // Without a name every output would overwrite the one before it.
    if (parseFilenamePattern() < 0 || getFilenameFormatListCount() == 0) {
        throwMessage(ErrorId::InvalidParameter, "Settings", "FilenamePattern", filenamePattern_.orElse("null"));
    }
    // Such a pattern would name the files with what it left out, or with its own conversions.
    if (const std::string fault = parsedPattern_->fault(); !fault.empty()) {
        throwMessage(ErrorId::InvalidParameter, "Settings", "FilenamePattern",
                     (std::string(filenamePattern_.view()) + ": " + fault).c_str());
    }
}

void woxIni::validateDocumentRange() {
    if (startDocumentId_ < 0) {
        printConsole("Warning! Start Document Id value is negative. Option is ignored.\n");
        startDocumentId_ = 0;
    }
    if (endDocumentId_ < 0) {
        printConsole("Warning! End Document Id value is negative. Option is ignored.\n");
        endDocumentId_ = 0;
    }
    if (endDocumentId_ != 0 && endDocumentId_ < startDocumentId_) {
        printConsole(
            "Warning! Start Document Id value is greater than End Document Id value. "
            "Start Document Id and End Document Id values are swapped.\n");
        std::swap(startDocumentId_, endDocumentId_);
    }
    // Only the readers that split the input into documents count them.
    const bool counted =
        fileCreationMode_ == FileCreationMode::DOC_INDEX || fileCreationMode_ == FileCreationMode::DOC_COLD;
    if ((startDocumentId_ > 0 || endDocumentId_ > 0) && !counted) {
        printUnlessQuiet(
            "Warning! A document range (-sd:, -ed:) applies with -DOC_INDEX and -DOC_COLD only: -%s converts every "
            "document. Give -DOC_INDEX for a range of documents, or -pp: for a range of pages.\n",
            fileCreationModeName(fileCreationMode_));
    }
}

// The other engines write their files wherever standard output goes, and a run that asked for it must not pass.
bool woxIni::validateStandardOutput() const {
    using enum OutputFormat;
    if (!stdout_ || memoryOutputStream_) return true;
    if (!hasAny(outputFormat_, PDF | PDFA | PDFUA | AFP | ASCII)) {
        printRefusal(
            "Error! %s output cannot be written to standard output (-so): only PDF, PDF/A, PDF/UA, AFP and ASCII "
            "output can. Aborting...\n",
            orEmpty(getOutputFormatAsText()));
        return false;
    }
    return validateOneStandardOutputFile();
}

// AFP and ASCII files read as one when they follow each other; PDF files do not, and a reader of the stream would
// see the first of them and lose the pages of the others without a word.
bool woxIni::validateOneStandardOutputFile() const {
    using enum FileCreationMode;
    if (!isPDFOutput(outputFormat_)) return true;
    std::string cause;
    switch (fileCreationMode_) {
    case DOC: cause = "-DOC writes a file for each document"; break;
    case PAGE: cause = "-PAGE writes a file for each page"; break;
    case DOC_INDEX: cause = "-DOC_INDEX writes a file for each indexed document"; break;
    case ALL:
    case DOC_COLD:
        if (const size_t inputs = countInputFiles(); inputs > 1) {
            cause = formatText("-%s writes a file for each input, and there are %zu",
                               fileCreationModeName(fileCreationMode_), inputs);
        }
        break;
    default: break;
    }
    if (cause.empty()) return true;
    printRefusal(
        "Error! Standard output (-so) takes one PDF file, but %s: give -ALL for one input or -DOC_MERGE for "
        "several, or -op: in place of -so to write the files. Aborting...\n",
        cause.c_str());
    return false;
}

size_t woxIni::countInputFiles() const {
    size_t count = 0;
    for (const std::string& name : inputFilenames_) {
        if (!woxUtils::hasWildcards(name.c_str())) {
            ++count;
            continue;
        }
        woxFileInfo files(name.c_str(), false);
        for (const char* file = files.getFirst(); file; file = files.getNext()) ++count;
    }
    return count;
}

// A format name from the ini file, a profile or the SDK that is no format's must not turn into AFP output.
bool woxIni::validateKnownOutputFormat() const {
    if (unknownOutputFormat_.empty()) return true;
    printRefusal("Error! Unknown Output Format (%s): the output formats are %s. Aborting...\n",
                 unknownOutputFormat_.c_str(), outputFormatNames().c_str());
    return false;
}

bool woxIni::validateOutputFormat() {
    switch (outputFormat_) {
    case OutputFormat::TIFF: return validateTIFFOutput();
    case OutputFormat::AFP: validateAFPOutput(); break;
    case OutputFormat::ASCII: validateASCIIOutput(); break;
    case OutputFormat::GIF: formatType_ = EncodeType::Gif; break;
    case OutputFormat::JPEG: formatType_ = EncodeType::Jpeg; break;
    case OutputFormat::PCX: formatType_ = EncodeType::Pcx; break;
    case OutputFormat::BMP: formatType_ = EncodeType::Bmp; break;
    case OutputFormat::PNG:
        formatType_ = EncodeType::Png;
        if (!isCustomer(switches::kUseGD)) addPrivateKey(switches::kUseGD);
        break;
    case OutputFormat::PDF:
    case OutputFormat::PDFA:
    case OutputFormat::PDFUA:
    case OutputFormat::HTML: warnOfUnusedFormatType(); break;
    default: break;
    }
    return true;
}

// These outputs take no format type; one that the user gave them would otherwise change nothing without a word.
void woxIni::warnOfUnusedFormatType() const {
    using enum WOXIMG_ENCODETYPE;
    if (isDefault(UserSetting::FormatType)) return;
    // These follow from an output format that an earlier option or key chose.
    if (formatType_ == Jpeg || formatType_ == Png || formatType_ == Gif || formatType_ == Pcx || formatType_ == Bmp) {
        return;
    }
    // The word that the user gave: several name one format type (G3, G3D and G3_FAX).
    const char* known = getFormatTypeAsText();
    const char* name = !formatTypeWord_.empty() ? formatTypeWord_.c_str()
                       : known                  ? known
                                                : woxImgUtils::getEncodeTypeName(formatType_);
    printUnlessQuiet(
        "Warning! The format type %s (-%s, FormatType) applies to TIFF output (-TIFF) only: %s output is "
        "written without it.\n",
        name, name, getOutputFormatAsText());
}

// Only a PDF file carries attachments; the other outputs would otherwise leave out the files without a word.
void woxIni::warnOfUnusedAttachments() {
    if (isNullOrEmpty(getPDFOutConfig()->getAttachments())) return;
    printUnlessQuiet(
        "Warning! Attachments (-atts:, Attachments) apply to PDF output only: %s output is written without "
        "them.\n",
        getOutputFormatAsText());
}

void woxIni::validatePreview() {
    if (!preview_ || woxUtils::canPreview()) return;
    printUnlessQuiet("Warning! Preview needs the viewer acroread, which is not on the search path. Setting it Off\n");
    preview_ = false;
}

void woxIni::validateAFPOutput() {
    if (isDefault(UserSetting::FormatType)) return;
    if (formatType_ != kFormatTypeBW) {
        const char* name = getFormatTypeAsText();
        printUnlessQuiet(
            "Warning! Invalid AFP format type %s: AFP output takes BW (-BW) alone. Ignoring format type.\n",
            name ? name : woxImgUtils::getEncodeTypeName(formatType_));
    } else if (color_) {
        printUnlessQuiet("Warning! Color is not supported for AFP BW output format. Ignoring color option.\n");
        color_ = false;
    }
}

void woxIni::validateASCIIOutput() {
    warnOfUnusedFormatType();
    if (asciiInfo_) immediatePageWrite_ = false;
    if (codedOutput_) return;
    printUnlessQuiet("Warning! Non coded output is not valid for ASCII output. Ignoring option.\n");
    codedOutput_ = true;
}

bool woxIni::validateTIFFOutput() {
    if (std::exchange(preview_, false)) {
        printUnlessQuiet("Warning! Preview is not supported for this platform. Setting it Off\n");
    }
    switch (formatType_) {
    case EncodeType::TiffUncompressed:
    case EncodeType::TiffJpeg:
    case EncodeType::TiffLzw:
    case EncodeType::TiffPackBits: return true;
    case EncodeType::TiffG3_1D:
    case EncodeType::TiffG4:
        if (std::exchange(color_, false)) {
            printUnlessQuiet("Warning! Color is not supported for %s output format. Creating B/W pages... \n",
                             woxImgUtils::getEncodeTypeName(formatType_));
        }
        return true;
    default: break;
    }
    if (formatType_ == EncodeType::TiffCcittRle) {
        printRefusal("Error! Unsupported Tiff sub format type: HUFFMAN. Aborting...\n");
    } else {
        printRefusal("Error! Unknown Tiff sub format type (%d). Aborting...\n", static_cast<int>(formatType_));
    }
    return false;
}

// Each key length has its cipher: 256 AES-256, 128 AES-128, and 40 RC4, which is asked for by name only.
void woxIni::validatePDFSecurity() {
    constexpr int kKeyLengths[] = {256, 128, kWeakPDFKeyLength};
    if (!security_.text || !isPDFOutput(outputFormat_)) return;
    if (std::ranges::find(kKeyLengths, security_.keyLength) == std::end(kKeyLengths)) {
        throwMessage(ErrorId::InvalidParameter, "Settings", "PDFSecurity", std::to_string(security_.keyLength).c_str());
    }
    if (security_.keyLength == kWeakPDFKeyLength) {
        printUnlessQuiet(
            "Warning! PDF Security key length 40 encrypts with RC4 and a 40-bit key, which is weak and broken in "
            "hours: give 128 or 256 for AES.\n");
    }
    grantAccessibilityToPDFUA();
}

// PDF/UA promises its text to screen readers, which an encrypted file must then let them extract.
void woxIni::grantAccessibilityToPDFUA() {
    using enum PDFPermission;
    if (outputFormat_ != OutputFormat::PDFUA) return;
    // RC4 with a 40-bit key lets assistive technology in only with copying, which the flags did not grant.
    if (security_.keyLength == kWeakPDFKeyLength) {
        throwMessage(ErrorId::OptionNotAllowedForOutput,
                     "PDF Security with key length 40 (RC4, which lets assistive technology extract the text only "
                     "where it lets everyone copy it: give 128 or 256 for AES)",
                     "-ps", "PDFSecurity", "PDF/UA");
    }
    if (hasAny(security_.permissions, ExtractForAccessibility)) return;
    if (security_.permissions != None && security_.permissions != Reserved) {
        printUnlessQuiet(
            "Warning! PDF/UA output lets assistive technology extract its text, which the permission flags of PDF "
            "Security (-ps) deny: granting that permission (flag 6) as well.\n");
    }
    security_.permissions = security_.permissions | ExtractForAccessibility;
}

void woxIni::validatePDFAOutput() {
    if (security_.text) throwMessage(ErrorId::OptionNotAllowedForOutput, "PDF Security", "-ps", "PDFSecurity", "PDF/A");

    // Level U came with the second part of PDF/A; a PDF/A-1 that claims it is no PDF/A at all.
    if (upperCase(pdfaId_.conformance) == 'U' && pdfaId_.part <= 1) {
        printUnlessQuiet("Warning! PDF/A-1 has no conformance level U. Using level B\n");
        pdfaId_.conformance = 'B';
    }
    // The default name, like every relative one, starts at the ini file's directory, where the program ships it.
    if (pdfaExtSchemaDefFile_) pdfaExtSchemaDefFile_ = rebasedFile(pdfaExtSchemaDefFile_.get());
    if (woxUtils::isFile(pdfaExtSchemaDefFile_.get())) {
        const woxBytes definition = woxUtils::readFile(pdfaExtSchemaDefFile_.get()).value_or(woxBytes());
        pdfaExtSchema_ = std::string(definition.begin(), definition.end());
    } else {
        printUnlessQuiet(
            "Warning! PDF/A Extension schema definition file %s does not exist. Using Default Extension Schema\n",
            pdfaExtSchemaDefFile_.orElse(""));
    }
}
