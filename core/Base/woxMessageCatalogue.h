#pragma once

#include <array>

// The numbered messages of the program. Numbers and texts are public: scripts match them, and the exit status of a
// failed run is the negated number of its error. Numbers without a name are reserved.

// clang-format off
enum class ErrorId {
    Unknown = 1,  // E001: Unknown error.
    UnknownException = 2,  // E002: Unknown exception occured, leaving...
    FileNotFound = 4,  // E004: %s File %s not Found.
    MissingEndPageGroup = 5,  // E005: Missing End Page Group SFI. File Name: %s
    MissingEndDocument = 6,  // E006: Missing End Document SFI. File Name: %s
    IllegalReservedValue = 7,  // E007: Illegal reserved value. (at 0x%x)
    NullFontRepresentation = 8,  // E008: AFP font representation object is null.
    MissingMandatoryTriplet = 9,  // E009: Missing Mandatory Triplet. (at 0x%x)
    SpoolBeginningNotFound = 10,  // E010: Valid spool beginning not found. File Name: %s
    CharacterMetricsMissing = 11,  // E011: Character metrics missing for %d degree rotation. CharsetName: %s.
    FormatNotBuiltIn = 12,  // E012: Skarvel is not built for %s %s.
    ImageLibraryMessage = 13,  // E013: %s
    /// The same text, for a failure of the driver's own that the catalogue has no words for.
    DriverMessage = 13,
    MissingEndPage = 14,  // E014: Missing End Page SFI. File Name: %s
    MissingEndOverlay = 15,  // E015: Missing End Overlay SFI. File Name: %s
    UnsupportedMaskCompression = 16,  // E016: "%s" compressed %s image mask is not supported.
    // E017: Message id %d define into ErrorCode enum structure, but Error message missing within achErrorMsg[]. Check
    // code.
    MessageMissing = 17,
    UnsupportedImageCompression = 18,  // E018: "%s" compressed %s images is not supported.
    UnsupportedBitsPerPixel = 19,  // E019: %d Bits/Pixel "%s" image is not supported
    NoSubstituteFont = 20,  // E020: Unable to find any substitutable external font for %s%s%s%s%s%s
    JavaStreamException = 21,  // E021: Java Exception occured while reading stream (%s). Msg:%s
    TooManyInlineImages = 22,  // E022: Maximum Inline image count exceeds the limit(%d)
    InputFileNotFound = 23,  // E023: Input file (%s) not found.
    InvalidOutputFormat = 24,  // E024: Invalid output format: %s
    NoDisplayDeviceContext = 25,  // E025: Insufficient memory - Unable to create display Device context.
    NoMemoryDeviceContext = 26,  // E026: Insufficient memory - Unable to create Memory Device context.
    NoMemoryForBitmap = 27,  // E027: Insufficient memory while allocating Space for Bitmap data.
    PageBitmapFailed = 28,  // E028: Unable to create bitmap for a page (ErrorCode: %d, Msg:%s)
    // E029: Could not install outline font to system. Characterset: %s CodePage: %s Reason: %s
    OutlineFontInstallFailed = 29,
    BadTiffHeader = 30,  // E030: Unable to read a TIFF header of %s (Bad TIFF).
    ExternalFontInstallFailed = 31,  // E031: Could not install external font to system. Font File: %s, Reason: %s
    NotATiffFile = 32,  // E032: Input file (%s) is not a TIFF file.
    UnknownImageCompression = 33,  // E033: Unhandled/Unknown compression for image (%s, %s)
    ColorImageNotSupported = 34,  // E034: Color/Grayscale input image (%s, %s, %s) is not supported for %s output
    NullJavaStream = 35,  // E035: Java Input Stream is null for %s
    NullJavaMethod = 36,  // E036: Java %s Method Handle is null for %s
    NoRandomAccess = 37,  // E037: Input stream does not support random access. Setoffset failed for stream %s.
    FontBitmapFailed = 38,  // E038: Unable to create bitmap for rasterization of AFP font %s. (ErrorCode: %d, Msg:%s)
    FontConversionNotSupported = 39,  // E039: Conversion of %s font to %s font not yet supported
    FontConversionFailed = 40,  // E040: Conversion of %s font to %s font failed. FontName: %s Reason: %s
    PreviewFailed = 44,  // E044: Preview Failed for output file %s. (ErrorCode: %d, Msg: %s)
    EmptyImageBuffer = 45,  // E045: Image buffer is null or buffer length is zero
    UnrecognizedInputFormat = 46,  // E046: Skarvel could not recognize input format. Source: %s
    // E047: User given input file format(%s) does not match with input file format(%s) auto detected by Skarvel.
    // Source: %s
    InputFormatMismatch = 47,
    // E048: Missing or invalid value for Skarvel parameter. Section: %s, Parameter Name: %s, Value: <%s>
    InvalidParameter = 48,
    CryptLibrary = 49,  // E049: Crypt Library (%s) Error: %s
    OptionNotAllowedForOutput = 50,  // E050: %s (%s command line option or %s INI parameter) not allowed for %s output
    RepeatedTripletsUnreadable = 52,  // E052: Error reading Repeated Triplets (at 0x%x)
    NullMapCodedFont = 53,  // E053: NULL Mapcodedfont object in MCFTriplets()
    IllegalMcfResourceType = 54,  // E054: Illegal Resource Type in MCF Resource Local Identifier Triplet (at 0x%x)
    IllegalMcfLocalId = 55,  // E055: Illegal Local id value in MCF Resource Local Identifier Triplet (at 0x%x)
    IllegalPageOverlayType = 56,  // E056: Error Illegal Page Overlay Type - 0x%x (at 0x%x)
    NoPdfDocumentHandle = 57,  // E057: Not Able to Get PDF Doc Handle. Exiting...
    ResourceNotFound = 58,  // E058: Resource (%s) not found
    NullDataBuffer = 59,  // E059: Null Data Buffer
    InputStreamOpenFailed = 61,  // E061: Input Stream Open Failed
    NullFieldData = 63,  // E063: SFI data is null
    // E065: [CHARSET] Section: Missing or Invalid Font Height\n\t\t (%s) \n      in "mapping.def"
    InvalidCharsetFontHeight = 65,
    InvalidInterchangeSet = 67,  // E067: Error Invalid InterchangeSetTriplet Id 0x%x (at 0x%x)
    FileReadFailed = 68,  // E068: File read error
    FileWriteFailed = 69,  // E069: Error while writing %s file
    SeekFailed = 70,  // E070: Unable to move a file pointer to specified location. File Name: %s
    FileEmpty = 72,  // E072: File (%s) is empty.
    StreamReadFailed = 73,  // E073: Unable to read data from the stream: File Name: %s, ErrorMsg: %s
    FieldIntroducerMissing = 74,  // E074: SFI does not begin with 5A. %s Offset=0x%x.
    StreamWriteFailed = 75,  // E075: Unable to write data into the stream: File %s, ErrorMsg: %s
    NoValidFieldFound = 76,  // E076: Not able to find a valid SFI within the 4 Kb of data. %s  Offset=0x%x
    FontLoadFailed = 78,  // E078: Unable to load a font (%s).
    PixmapFailed = 79,  // E079: Unable to create a pixmap.
    ImageStretchFailed = 80,  // E080: Image stretching error.
    IntermediateFileOutOfMemory = 81,  // E081: Out of memory error. Unable to write intermediate file (%s)\n
    IntermediateFileWriteFailed = 82,  // E082: Error while writing intermediate file (%s)
    RequiredResourceNotFound = 84,  // E084: Required Resource (%s) of Type (%s) not Found
    XWindow = 85,  // E085: X Window Error: %s
    PdfLibrary = 86,  // E086: PDF Library Error: %s
    TiffLibrary = 87,  // E087: LibTIFF Error: %s
    ScriptingFacility = 88,  // E088: Scripting Facility Error (rc=%d): %s
    ImageLibrary = 90,  // E090: Image Library Error: %s
    NullObjectOutputBuffer = 91,  // E091: Output buffer of IOCA/IOB object (%s) is null
    UnsupportedContainerImageType = 92,  // E092: Unsupported image type %s for AFP Container Objects.
    NullCharsetRepresentation = 94,  // E094: AFP font representation object for Characterset %s is null.
    UsedCodePointsMissing = 95,  // E095: Used code point information is missing. CharacterSet: %s CodePage: %s
    // E096: Error while creating type3 output font representation object for Characterset %s and Code Page %s.
    Type3RepresentationFailed = 96,
    NullType3Bitmaps = 97,  // E097: Type3 character bitmap array is null for CharacterSet %s and CodePage %s.
    FileOpenFailed = 98,  // E098: Unable to open file (%s). Reason: %s
    InvalidAfpFile = 99,  // E099: Invalid AFP file.
    MemoryAllocation = 100,  // E100: Memory allocation error: %s
    InvalidIniPath = 101,  // E101: Invalid INI file path (%s).
    StatisticsFileOpenFailed = 102,  // E102: Error while opening Statistics file(%s).
    InvalidOutputPath = 103,  // E103: Invalid Output path (%s).
    IniFileNotFound = 104,  // E104: INI file (%s) not found in path list (%s)
    IniSectionNotFound = 105,  // E105: [%s] section not found in the INI file (%s).
    NullType3Encoding = 106,  // E106: Type3 encoding stream is null for CharacterSet %s and CodePage %s.
    InvalidSpoolFileType = 107,  // E107: Missing or Invalid Spool File Type parameter
    MissingInputFile = 108,  // E108: Missing Input File parameter
    InvalidPath = 109,  // E109: Invalid %s path (%s)
    PhraseValueMissing = 110,  // E110: [%s] Section: %s phrase: Missing value
    PhraseParameterInvalid = 111,  // E111: [%s] Section: %s phrase: Missing or invalid %s parameter
    MappingValueInvalid = 112,  // E112: [%s] Section: Missing or Invalid Value\n\t\t (%s) \n      in "mapping.def"
    MappingValueDuplicate = 113,  // E113: [%s] Section: Duplicate value (%s) in "mapping.def"
    SetCharsetFontFailed = 114,  // E114: Error while setting font. CharsetName: %s Reason: %s
    InvalidRecordFormat = 116,  // E116: Invalid line data record format (%s)
    // E118: Output font representation is null for CharacterSet=%s, CodePage=%s, OutputFontType=%s
    NullOutputFontRepresentation = 118,
    InvalidPfmFile = 119,  // E119: Invalid Type1 PFM File %s
    TrueTypeParseFailed = 120,  // E120: Error while parsing True Type font file %s. Reason: %s.
    InvalidGcsgid = 121,  // E121: Invalid GCSGID entry (%d)
    InvalidGcsgidMapping = 122,  // E122: Invalid entry in GCSGID Section of "mapping.def" (%s)
    PageDescriptionsMissing = 126,  // E126: [%s] Section: Missing Page Descriptions
    DocTypeRuleLine = 127,  // E127: [DOCTYPE] Section: RULE phrase: Missing or invalid Line parameter
    DocTypeRuleColumn = 128,  // E128: [DOCTYPE] Section: RULE phrase: Missing or invalid Column parameter
    // E129: [DOCTYPE] Section: RULE phrase: Missing or invalid New Document Identifier parameter
    DocTypeRuleIdentifier = 129,
    RulesMissing = 130,  // E130: [%s] Section: Missing RULES parameter
    FormSourceFieldId = 131,  // E131: [FORMSOURCE] Section: Missing FieldId parameter
    FormSourceLine = 132,  // E132: [FORMSOURCE] Section: Missing or invalid Line parameter
    FormSourceColumn = 133,  // E133: [FORMSOURCE] Section: Missing or invalid Column parameter
    FormSourceLength = 134,  // E134: [FORMSOURCE] Section: Missing or invalid Length parameter
    SectionValueInvalid = 135,  // E135: [%s] Section. Missing or Invalid Value
    FormTypeFormName = 136,  // E136: [FORMTYPE] Section: Missing Form name parameter
    FormTypeImageName = 137,  // E137: [FORMTYPE] Section: Missing Image name parameter
    FormTypeImageXOffset = 138,  // E138: [FORMTYPE] Section: Missing or invalid Image XOffset parameter
    FormTypeImageYOffset = 139,  // E139: [FORMTYPE] Section: Missing or invalid Image YOffset parameter
    FormTypeImageWidth = 140,  // E140: [FORMTYPE] Section: Missing or invalid Image Width parameter
    FormTypeImageHeight = 141,  // E141: [FORMTYPE] Section: Missing or invalid Image Height parameter
    KeyNotFound = 142,  // E142: Key (%s) is NOT found in the [%s] Section, leaving ...
    FormDefFieldId = 143,  // E143: [FORMDEF] Section: Missing FieldId parameter
    FormDefXStart = 144,  // E144: [FORMDEF] Section: Missing or invalid xStart parameter
    FormDefYStart = 145,  // E145: [FORMDEF] Section: Missing or invalid yStart parameter
    FormDefFontId = 146,  // E146: [FORMDEF] Section: Missing FontId parameter
    IndexFieldId = 147,  // E147: [INDEXFIELDS] Section:  Missing FieldId parameter
    IndexFieldStart = 148,  // E148: [INDEXFIELDS] Section:  Missing or invalid StartPos parameter
    IndexFieldLength = 149,  // E149: [INDEXFIELDS] Section:  Missing or invalid Length parameter
    FontNameMissing = 150,  // E150: [FONT] Section: Missing FontName parameter
    FontSizeInvalid = 151,  // E151: [FONT] Section: Missing or invalid FontSize parameter
    PdfImageImportFailed = 152,  // E152: Error while importing PDFIMG File %s, (RC=%d), leaving...
    SetFontFailed = 153,  // E153: Error while setting font %s, (RC=%d), leaving...
    IndexFileOpenFailed = 155,  // E155: Error while opening the Index File (%s), leaving...
    SpoolFileTypeDefMissing = 156,  // E156: [SPOOLFILETYPE] Section: DEF phrase: Missing Value
    SpoolFileTypeIndexRecordMissing = 157,  // E157: [SPOOLFILETYPE] Section: INDEXRECORD phrase: Missing Value
    NullFilePointer = 158,  // E158: File Pointer is null.
    ConversionNotSupported = 167,  // E167: Conversion from %s to %s is not supported
    NegativeAllocation = 188,  // E188: Negative value (%d) passed to allocate memory using new.
    General = 189,  // E189: Error %s.
    InternetConnectionFailed = 190,  // E190: Internet Connection failed. Reason: %s
    FtpConnectionFailed = 191,  // E191: FTP Connection failed. Reason: %s
    FtpOpenFailed = 192,  // E192: Unable to open FTP file %s. Reason: %s.
    FtpReadFailed = 193,  // E193: Unable to read FTP file %s. Reason: %s.
    NullFtpConnection = 198,  // E198: Null FTP Connection.
    NullInputBuffer = 200,  // E200: Null Input Buffer
    AfpLibrary = 201,  // E201: AFP library Error: %s
    NullOutputFileName = 207,  // E207: Output file name is null
    NullDocumentList = 208,  // E208: Null DocList.
    NullFileList = 209,  // E209: Null FileList.
    MessageQueue = 221,  // E221: MQ Queue Error: %s.
    PdfInputLibrary = 231,  // E231: libXPDF Error (rc=%d): %s at %s
    TextWidthFailed = 232,  // E232: Error while finding text width for Font:%s Text:%s Reason:%s
};

enum class WarningId {
    MissingMandatoryValue = 16,  // W016: Missing mandatory value: %s.
    InvalidField = 60,  // W060: Invalid SFI. %s Offset=0x%X SF ID=X'D3%X'.
    InvalidModcaId = 62,  // W062: Invalid Modca ID. %s Offset=0x%x.
    // W093: Insufficient Font Pattern data for GCGID %s for resource %s. Available Bytes: (%d) Required Bytes: (%d).
    InsufficientFontPatternData = 93,
    InvalidIndexPath = 154,  // W154: Invalid Index Path (%s)
};

enum class InfoId {
    ProcessCompleted = 0,  // I000: Process completed.
    EndOfSpool = 1,  // I001: End of spool %s.
    // I002: Process completed. Unsupported objects occurred in input spool are ignored.
    CompletedWithUnsupportedObjects = 2,
    RequestedPagesParsed = 22,  // I022: User requested no. of pages parsed. Ignoring other pages
    RequestedDocumentsParsed = 83,  // I083: User requested no. of documents parsed. Ignoring other documents
    ReadBeyondBounds = 199,  // I199: Reading bytes beyond the bounds.
};
// clang-format on

/// The texts by number. Each begins with its code, and its placeholders are those of printf.
extern const std::array<const char*, 238> achErrorMsg;
extern const std::array<const char*, 155> achWarnMsg;
extern const std::array<const char*, 200> achInfoMsg;
/// The return codes of the image library, without placeholders.
extern const std::array<const char*, 39> RMILErrorMsg;
