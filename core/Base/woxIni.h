#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/Config/woxIniFlags.h"
#include "core/Base/Config/woxIniRecords.h"
#include "core/Base/Config/woxRotation.h"
#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxFormats.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxColor;
class woxFilenamePattern;
class woxLogicalLocation;
class woxPDFOutConfig;
enum class WOXIMG_DITHER : int;
enum class WOXIMG_ENCODETYPE : int;
enum class WOXIMG_IPM : int;

/// Every setting of a run. The service pool owns the one instance.
///
/// The ini file, a transformation profile, the command line, SDK calls and scripts fill it, by key through
/// `setAttribute` or through the typed setters; a later source wins. Then `validateSelf` mends combinations,
/// `updatePathsWithIniBasePath` makes relative paths relative to the ini file, and `verifyPaths` checks the
/// directories before the first input.
///
/// - A setter that cannot use its value keeps the setting as it was or at its default, and at most warns.
/// - A text setter stores a copy without enclosing double quotes; null stores no text.
/// - The text form of a switch takes "on" or "off" in any case.
/// - Texts and records that getters give belong to the object and last until the setting is next set.
///
/// The sources are in `Config/`, one for each group of operations below.
class woxIni {
public:
    using TextList = std::vector<std::string>;

    woxIni();
    ~woxIni();
    woxIni(const woxIni&) = delete;
    woxIni& operator=(const woxIni&) = delete;

    /// Completes the defaults; called once, right after construction.
    void initialize();

    /// Mends the settings that do not fit together and derives those that follow from others. False when nothing can
    /// be converted with them. Throws for PDF security with PDF/A, for a file-name pattern that gives no name and for
    /// unusable signing settings or attachments. A second call changes nothing.
    bool validateSelf();

    /// The copy rule of text settings.
    static woxNullableText setMutator(const char* text);

    // ---- Settings by key -------------------------------------------------------------------------------------------

    /// Gives 0 for a known key, even when the value is refused with a warning, and -1 for any other. `fromIni`
    /// chooses the wording of warnings.
    int setAttribute(const char* key, const char* value, bool fromIni);
    int setAttribute(const char* section, const char* key, const char* value, bool fromIni);
    /// The setting as text, valid until the next call; null for an unknown key or a setting without a value.
    const char* getAttribute(const char* key);
    const char* getAttribute(const char* section, const char* key);
    /// The same for the keys of the extension table only.
    int setAttributeExt1(const char* key, const char* value, bool fromIni);
    const char* getAttributeExt1(const char* key);

    /// True while the user has not given the setting.
    bool isDefault(UserSetting setting) const { return !hasAny(userSettings_, setting); }
    void setUserDefinedIniAttributeFlag(UserSetting setting) { userSettings_ |= setting; }
    void resetUserDefinedIniAttributeFlag(UserSetting setting) { userSettings_ &= ~setting; }

    bool isSectionLoaded(IniSection section) const { return hasAny(loadedSections_, section); }
    void addSectionLoaded(IniSection section) { loadedSections_ |= section; }

    // ---- The run ---------------------------------------------------------------------------------------------------

    bool isProductType(ProductType type) const { return productType_ == type; }
    void setProductType(ProductType type) { productType_ = type; }

    // One SDK mode is active at a time, and false changes nothing.
    bool isSDKProcess() const { return runMode_ != RunMode::None; }
    bool isCheckIn() const { return runMode_ == RunMode::CheckIn; }
    void setCheckIn(bool on) { enter(RunMode::CheckIn, on); }
    bool isCheckOut() const { return runMode_ == RunMode::CheckOut; }
    void setCheckOut(bool on) { enter(RunMode::CheckOut, on); }
    bool isSkarvel() const { return runMode_ == RunMode::InMemory; }
    void setSkarvel(bool on) { enter(RunMode::InMemory, on); }
    bool isTIFF2PDF() const { return runMode_ == RunMode::TIFF2PDF; }
    void setTIFF2PDF(bool on) { enter(RunMode::TIFF2PDF, on); }
    bool isSkarvel_f() const { return runMode_ == RunMode::File; }
    void setSkarvel_f(bool on) { enter(RunMode::File, on); }
    bool isSkarvel_s() const { return runMode_ == RunMode::Stream; }
    void setSkarvel_s(bool on) { enter(RunMode::Stream, on); }
    /// Takes "checkin", "checkout", "zul" or "t2p"; anything else changes nothing.
    void setSDKMode(const char* text);

    bool isZULServer() const { return server_; }
    void setZULServer(bool on) { server_ = memoryOutputStream_ = on; }

    /// The running program's name, version and build, and its "major.minor.patch", which settings made from now on
    /// take as their version texts and title. The program's entries give them; both must last for the process.
    static void setVersions(const char* running, const char* build);
    const char* getSkarvelVersion() const { return skarvelVersion_.get(); }
    void setSkarvelVersion(const char* text) { skarvelVersion_ = setMutator(text); }
    const char* getLibafpVersion() const { return libafpVersion_.get(); }
    void setLibafpVersion(const char* text) { libafpVersion_ = setMutator(text); }
    /// "major.minor.patch".
    const char* getBuildVersion() const { return buildVersion_.get(); }
    const char* getCommandLineArguments() const { return commandLineArguments_.get(); }
    void setCommandLineArguments(const char* text) { commandLineArguments_ = setMutator(text); }
    const char* getTransformationProfile() const { return transformationProfile_.get(); }
    void setTransformationProfile(const char* text) { transformationProfile_ = setMutator(text); }
    const char* getAlias() const { return alias_.get(); }
    void setAlias(const char* text) { alias_ = setMutator(text); }
    int getDSTBias() const { return dstBias_; }
    void setDSTBias(int value) { dstBias_ = value; }

    /// Whether the switch list holds the token (see `switches`), ignoring case. The end of a longer token counts too.
    bool isCustomer(const char* token) const;
    const char* getPrivateKey() const { return switchList_.get(); }
    /// Both append to the switch list; `addPrivateKey` passes over an empty token.
    void setPrivateKey(const char* text);
    void addPrivateKey(const char* token);
    /// Whether the name is an element of the switch parameter list, in this very case.
    bool isInPKEYParam(const char* name) const;
    const char* getPKEYParam() const { return switchParameters_.get(); }
    void setPKEYParam(const char* text) { switchParameters_ = setMutator(text); }

    /// The AES key and vector of encrypted passwords. A text of the wrong length is refused. No key reads them back.
    /// Once a key has been refused, asking for the key throws E048 until a usable one is set: a password must not be
    /// encrypted or decrypted with the key that every copy of the program shares when its site meant to set its own.
    const char* getPasswordKey() const;
    void setPasswordKey(const char* text);
    const char* getPasswordIV() const { return passwordIV_.c_str(); }
    void setPasswordIV(const char* text);

    // ---- Console, log and reports ----------------------------------------------------------------------------------

    bool isQuiet() const { return quiet_; }
    void setQuiet(const char* text);
    bool isQuiet2() const { return quiet2_; }
    void setQuiet2(const char* text);
    bool isStatisticOn() const { return statistic_; }
    void setStatistic(const char* text);
    bool isProtocol() const { return protocol_; }
    void setProtocol(const char* text);
    bool isPreviewOn() const { return preview_; }
    void setPreview(const char* text);

    const char* getLogLevel() const { return logLevel_.get(); }
    void setLogLevel(const char* text);
    void setLogging(const char* text);
    void setLoggingFonts(const char* text);
    uint16_t getExceptionLogLevel() const { return exceptionLogLevel_; }
    void setExceptionLogLevel(uint16_t level);

    bool isDevTest() const { return devTest_; }
    void setDevTest(const char* text);
    void setDevTest(bool on) { devTest_ = on; }
    DevTestLevel getDevTestLevel() const { return devTestLevel_; }
    bool hasDevTestLevel(DevTestLevel level) const { return hasAny(devTestLevel_, level); }
    void setDevTestLevel(const char* text);

    // ---- Input and output ------------------------------------------------------------------------------------------

    _woxFileFormat getInputFormat() const { return inputFormat_; }
    const char* getInputFormatAsText() const;
    /// A known name counts as the user's choice, which turns format detection off; the typed form does not.
    void setInputFormat(const char* text);
    void setInputFormat(_woxFileFormat format) { inputFormat_ = format; }

    OutputFormat getOutputFormat() const { return outputFormat_; }
    const char* getOutputFormatAsText() const;
    const char* getDefaultOutputFormatExt() const;
    /// A name that is no output format's gives AFP and is kept, so that validation refuses the run.
    void setOutputFormat(const char* text);
    void setOutputFormat(OutputFormat format) {
        outputFormat_ = format;
        unknownOutputFormat_.clear();
    }
    /// Whether `setOutputFormat` knows the name, which may stand in double quotes.
    static bool isOutputFormatName(const char* text);
    /// The names that `setOutputFormat` knows, separated by ", ".
    static std::string outputFormatNames();

    /// Black-and-white images in AFP output: the one format type that is no encode type of the image library.
    static constexpr auto kFormatTypeBW = static_cast<WOXIMG_ENCODETYPE>(33);
    WOXIMG_ENCODETYPE getFormatType() const { return formatType_; }
    /// Null for the types that only follow from an output format.
    const char* getFormatTypeAsText() const;
    void setFormatType(const char* text);
    void setFormatType(WOXIMG_ENCODETYPE type) { formatType_ = type; }

    FileCreationMode getOPFileCreationMode() const { return fileCreationMode_; }
    void setOPFileCreationMode(const char* text);

    /// Takes "std", "si" or "so".
    void setIOMode(const char* text);
    bool isStdin() const { return stdin_; }
    void setStdin(bool on) { stdin_ = on; }
    bool isStdout() const { return stdout_; }
    void setStdout(bool on) { stdout_ = on; }
    bool isMemoryOutputStream() const { return memoryOutputStream_; }
    void setMemoryOutputStream(const char* text);
    void setMemoryOutputStream(bool on) { memoryOutputStream_ = on; }

    bool isColor() const { return color_; }
    void setColor(const char* text);
    bool isCodedOutput() const { return codedOutput_; }
    void setCodedOutput(const char* text);
    bool isSinglePageOutput() const { return singlePageOutput_; }
    void setSinglePageOutput(const char* text);
    void setSinglePageOutput(bool on) { singlePageOutput_ = on; }
    bool isImmediatePageWrite() const { return immediatePageWrite_; }
    void setImmediatePageWrite(const char* text);
    bool isAutoSplit() const { return autoSplit_; }
    void setAutoSplit(const char* text);
    void setAutoSplit(bool on) { autoSplit_ = on; }
    bool isFlush() const { return flush_; }
    void setFlush(const char* text);
    bool isStrict() const { return strict_; }
    void setStrict(const char* text);
    bool isSaveOCDataOnDisk() const { return saveOCDataOnDisk_; }
    void setSaveOCDataOnDisk(const char* text);
    bool isWOXNOP() const { return woxNop_; }
    void setWOXNOP(const char* text);
    void setWOXNOP(bool on) { woxNop_ = on; }
    bool isSkipPage() const { return skipPage_; }
    void setSkipPage(const char* text);
    void setSkipPage(bool on) { skipPage_ = on; }
    unsigned getSkipObjSize() const { return skipObjectSize_; }
    void setSkipObjSize(unsigned value) { skipObjectSize_ = value; }

    int getPageResolution() const { return pageResolution_; }
    void setPageResolution(int unitsPerInch);

    const char* getTitle() const { return title_.get(); }
    void setTitle(const char* text) { title_ = setMutator(text); }
    const char* getSubject() const { return subject_.get(); }
    void setSubject(const char* text) { subject_ = setMutator(text); }
    const char* getKeywords() const { return keywords_.get(); }
    void setKeywords(const char* text) { keywords_ = setMutator(text); }
    const char* getCreator() const { return creator_.get(); }
    void setCreator(const char* text) { creator_ = setMutator(text); }
    const char* getOutputLanguage() const { return outputLanguage_.get(); }
    /// A text that is no language tag is refused with a warning; the empty text clears the language.
    void setOutputLanguage(const char* text);

    // Counts and ids of 0 or less set no limit.
    int getPageParseCount() const { return pageParseCount_; }
    void setPageParseCount(int value) { pageParseCount_ = value; }
    int getDocumentCount() const { return documentCount_; }
    void setDocumentCount(int value) { documentCount_ = value; }
    int getStartDocumentID() const { return startDocumentId_; }
    void setStartDocumentID(int value) { startDocumentId_ = value; }
    int getEndDocumentID() const { return endDocumentId_; }
    void setEndDocumentID(int value) { endDocumentId_ = value; }
    int getStartPageId() const { return startPageId_; }
    void setStartPageId(int value) { startPageId_ = value; }
    int getEndPageId() const { return endPageId_; }
    void setEndPageId(int value) { endPageId_ = value; }

    bool isAsciiInfo() const { return asciiInfo_; }
    void setAsciiInfo(bool on) { asciiInfo_ = on; }
    int getMaxColumn() const { return maxColumn_; }
    void setMaxColumn(int value) { maxColumn_ = value; }
    int getMaxRow() const { return maxRow_; }
    void setMaxRow(int value) { maxRow_ = value; }
    int getPageLength() const { return pageLength_; }
    void setPageLength(int value) { pageLength_ = value; }

    const char* getDefaultAFPCodePage() const { return defaultAFPCodePage_.get(); }
    void setDefaultAFPCodePage(const char* text) { defaultAFPCodePage_ = setMutator(text); }
    bool isAFPCodePageIniDefault() const;
    char getCodePageDefaultCharacter() const { return codePageDefaultCharacter_; }
    void setCodePageDefaultCharacter(const char* text);
    /// Font-metric files are never used; stored ini files still name the setting.
    bool isQFM() const { return false; }
    void setQFM(const char*) {}

    /// "csv" or "xml".
    const char* getIndexFormat() const { return indexFormat_; }
    void setIndexFormat(const char* text);
    const char* getIndexRecordStructure() const { return indexRecordStructure_.get(); }
    void setIndexRecordStructure(const char* text) { indexRecordStructure_ = setMutator(text); }

    const char* getSFTSectionName() const { return sftSectionName_.get(); }
    void setSFTSectionName(const char* text) { sftSectionName_ = setMutator(text); }

    // ---- Scripts ---------------------------------------------------------------------------------------------------

    const char* getScriptFilename() const { return scriptFilename_.get(); }
    void setScriptFilename(const char* text);
    const char* getScriptArgs() const { return scriptArgs_.get(); }
    void setScriptArgs(const char* text) { scriptArgs_ = setMutator(text); }
    const char* getScriptWriter() const { return scriptWriter_.get(); }
    void setScriptWriter(const char* text);
    const char* getScriptWriterArgs() const { return scriptWriterArgs_.get(); }
    void setScriptWriterArgs(const char* text) { scriptWriterArgs_ = setMutator(text); }
    const char* getScriptUnitBase() const { return scriptUnitBase_.get(); }
    /// Also puts the unit in force for scripts.
    void setScriptUnitBase(const char* text);
    COLDFormat getCOLDFormat() const { return coldFormat_; }
    void setCOLDFormat(const char* text);
    void setCOLDFormat(COLDFormat format) { coldFormat_ = format; }

    // ---- Directories and files -------------------------------------------------------------------------------------
    // A directory ends in "/" once it is rebased. A path that begins with "@" names a logical location and is never
    // rebased.

    /// Puts the ini directory in front of the chosen settings where they are relative.
    void updatePathsWithIniBasePath(PathSetting settings);
    /// The settings that were set and not yet rebased.
    PathSetting getPathsUpdatedFlag() const { return pathsUpdated_; }
    void setPathsUpdatedFlag(PathSetting settings) { pathsUpdated_ = settings; }

    /// Throws E101 or E103 for an unusable ini or output directory, and replaces any other with a warning.
    void verifyPaths();
    bool isPathsVerified() const { return pathsVerified_; }
    void setPathsVerified(bool verified) { pathsVerified_ = verified; }
    CheckedPath getPathValidityVerification() const { return checkedPaths_; }
    void setPathValidityVerification(CheckedPath value) { checkedPaths_ = value; }

    const char* getINIFileName() const { return iniFileName_.c_str(); }
    /// A directory in the name goes to `setINIFilePath`.
    void setINIFileName(const char* text);
    const char* getINIFilePath() const { return iniFilePath_.get(); }
    /// Throws E101 when the paths are verified already and this is no directory.
    void setINIFilePath(const char* text);
    void setDefaultINIFilePath();

    const char* getLogPath() const { return logPath_.get(); }
    void setLogPath(const char* text) { setPath(logPath_, text, PathSetting::Log); }
    void setDefaultLogPath();
    const char* getCodePagePath() const { return codePagePath_.get(); }
    void setCodePagePath(const char* text) { setPath(codePagePath_, text, PathSetting::CodePage); }
    void setDefaultCodePagePath();
    const char* getOutputFilePath() const { return outputFilePath_.get(); }
    void setOutputFilePath(const char* text) { setPath(outputFilePath_, text, PathSetting::Output); }
    void setDefaultOutputFilePath();
    const char* getIndexFilePath() const { return indexFilePath_.get(); }
    void setIndexFilePath(const char* text) { setPath(indexFilePath_, text, PathSetting::Index); }
    void setDefaultIndexFilePath();
    const char* getTempPath() const { return tempPath_.get(); }
    void setTempPath(const char* text) { setPath(tempPath_, text, PathSetting::Temp); }
    void setDefaultTempPath();

    // These three getters check their directory on the first call, and fall back on another with a warning.
    const char* getResourcePath();
    void setResourcePath(const char* text) { setPath(resourcePath_, text, PathSetting::Resource); }
    void setDefaultResourcePath();
    const char* getQFMFontPath();
    void setQFMFontPath(const char* text) { setPath(qfmFontPath_, text, PathSetting::QFMFont); }
    void setDefaultQFMFontPath();
    const char* getExtFontDir();
    void setExtFontDir(const char* text) { setPath(extFontDir_, text, PathSetting::ExtFont); }
    void setDefaultExtFontDir();

    // Search paths, set as comma-separated texts. A list that was never set is empty.
    const TextList& getOverlayPathList() const { return overlayPaths_.current; }
    void setOverlayPathList(const char* text) { setPathList(overlayPaths_, text); }
    const TextList& getPageSegmentPathList() const { return pageSegmentPaths_.current; }
    void setPageSegmentPathList(const char* text) { setPathList(pageSegmentPaths_, text); }
    const TextList& getFormDefPathList() const { return formDefPaths_.current; }
    void setFormDefPathList(const char* text) { setPathList(formDefPaths_, text); }
    const TextList& getPageDefPathList() const { return pageDefPaths_.current; }
    void setPageDefPathList(const char* text) { setPathList(pageDefPaths_, text); }
    const TextList& getAFPFontPathList() const { return afpFontPaths_.current; }
    void setAFPFontPathList(const char* text) { setPathList(afpFontPaths_, text); }
    const TextList& getObjectContainerPathList() const { return objectContainerPaths_.current; }
    void setObjectContainerPathList(const char* text) { setPathList(objectContainerPaths_, text); }
    /// The text that the search path was last set to; null when it never was.
    const char* getPathListText(PathSetting list) const;
    /// The directories of a search path, which the resource parsers clean once they have checked them. Null for a
    /// setting that is no search path.
    TextList* getSearchPathList(PathSetting list);
    /// Every element followed by ", ".
    static std::string getListPathAsString(const TextList& list);

    const char* getPDFParseConfFile() const { return pdfParseConfFile_.get(); }
    void setPDFParseConfFile(const char* text);
    const char* getPDFAExtSchemaDefFile() const { return pdfaExtSchemaDefFile_.get(); }
    /// Rebased at once, on the ini directory known so far.
    void setPDFAExtSchemaDefFile(const char* text);
    const char* getResourceFile() const { return resourceFile_.get(); }
    void setResourceFile(const char* text) { resourceFile_ = setMutator(text); }
    const char* getDocumentIndexFile() const { return documentIndexFile_.get(); }
    void setDocumentIndexFile(const char* text) { documentIndexFile_ = setMutator(text); }
    const char* getFormDef() const { return formDef_.get(); }
    void setFormDef(const char* text) { formDef_ = setMutator(text); }
    const char* getPageDefFile() const { return pageDefFile_.get(); }
    void setPageDefFile(const char* text) { pageDefFile_ = setMutator(text); }
    const char* getMappingDefFileName() const { return mappingDefFileName_.get(); }
    void setMappingDefFileName(const char* text) { mappingDefFileName_ = setMutator(text); }
    const char* getGCGID2UnicodeDef() const { return gcgid2UnicodeDef_.get(); }
    void setGCGID2UnicodeDef(const char* text) { gcgid2UnicodeDef_ = setMutator(text); }

    const char* getFormDefExtension() const { return formDefExtension_.get(); }
    void setFormDefExtension(const char* text) { formDefExtension_ = setMutator(text); }
    const char* getPageDefExtension() const { return pageDefExtension_.get(); }
    void setPageDefExtension(const char* text) { pageDefExtension_ = setMutator(text); }
    const char* getOverLayExtension() const { return overlayExtension_.get(); }
    void setOverLayExtension(const char* text) { overlayExtension_ = setMutator(text); }
    const char* getPageSegExtension() const { return pageSegExtension_.get(); }
    void setPageSegExtension(const char* text) { pageSegExtension_ = setMutator(text); }
    const char* getCharSetExtension() const { return charSetExtension_.get(); }
    void setCharSetExtension(const char* text) { charSetExtension_ = setMutator(text); }
    const char* getCodePageExtension() const { return codePageExtension_.get(); }
    void setCodePageExtension(const char* text) { codePageExtension_ = setMutator(text); }
    const char* getCodedFontExtension() const { return codedFontExtension_.get(); }
    void setCodedFontExtension(const char* text) { codedFontExtension_ = setMutator(text); }

    /// Keeps a line of the "FORMDEF" section: a form definition, "=" and its medium maps.
    void addFormdef(const char* line);
    /// The form definition that holds the medium map; no text when none does.
    woxNullableText getFormDefName(const char* mediumMap) const;

    void addLogicalLocation(std::unique_ptr<woxLogicalLocation> location);
    /// The first location of this name, ignoring case, or null.
    woxLogicalLocation* getLogicalLocation(const char* name) const;
    woxNullableText getLogicalLocationAsString(const char* name) const;
    const std::vector<std::unique_ptr<woxLogicalLocation>>& getLogicalLocationList() const { return locations_; }

    // ---- File names ------------------------------------------------------------------------------------------------

    /// An output file's name without directory and extension; no text when the pattern cannot be parsed.
    woxNullableText buildFilename(int64_t pageId, int64_t documentId, const char* processId,
                                  const char* spoolName) const;
    const char* getFilenamePattern() const { return filenamePattern_.get(); }
    /// Keeps the text as it is, quotes included. See `woxFilenamePattern`.
    void setFilenamePattern(const char* text);
    /// Makes the pattern this very name, even if it holds commas, quotes or percent signs.
    void setLiteralFilename(std::string_view name);
    /// Gives 0, or a negative `woxFilenamePattern::Status`.
    int parseFilenamePattern() const;
    /// Both are -1 until the pattern is parsed; the second also for a pattern without words.
    int getFilenameFormatListCount() const;
    int getFilenameWordListCount() const;

    bool isUniqueFileName() const { return uniqueFileName_; }
    void setUniqueFileName(const char* text);
    void setUniqueFileName(bool on) { uniqueFileName_ = on; }
    const char* getCustomFileExtension() const { return customFileExtension_.get(); }
    void setCustomFileExtension(const char* text) { customFileExtension_ = setMutator(text); }

    /// The input names of the command line, joined by blanks.
    const char* getFilenameList() const { return filenameList_.get(); }
    void setFilenameList(const char* text) { filenameList_ = text; }
    const TextList& getInputFilenameList() const { return inputFilenames_; }
    void setInputFilenameList(TextList names) { inputFilenames_ = std::move(names); }
    void addInputFilename(const char* name);

    // ---- Page size and rotation ------------------------------------------------------------------------------------

    _eRotation getPageRotation() const { return pageRotation_; }
    bool isPageRotation(_eRotation rotation) const { return pageRotation_ == rotation; }
    void setPageRotation(const char* text);

    /// Width and height in units of the page resolution; both 0 when not set.
    _woxFloatPoint getOutputSize() const { return outputSize_; }
    /// Takes "width,height" or the name of a paper size, which `resolveOSMacro` turns into a size.
    void setOutputSize(const char* text);
    const char* getOSMacro() const { return outputPaperName_.get(); }
    void setOSMacro(const char* text);
    void resolveOSMacro();

    const _ScaleSize* getOutputScale() const { return outputScale_ ? &*outputScale_ : nullptr; }
    void setOutputScale(const char* text);
    void evaluateOutputSizeFromOutputScaleMacro();

    const _ScaleSize* getScaleToSize() const { return scaleToSize_ ? &*scaleToSize_ : nullptr; }
    void setScaleToSize(const char* text);
    /// Works out size and tolerances. Gives 0, -1 when the setting is absent, or -2 when it names no size.
    int validateScaleToSize();

    // ---- Images ----------------------------------------------------------------------------------------------------

    /// In bytes.
    uint64_t getImageMaxCacheSize() const { return imageMaxCacheSize_; }
    void setImageMaxCacheSize(float megabytes);
    void setImageMaxCacheSize(unsigned long megabytes);

    int getJPEGQuality() const { return jpegQuality_; }
    void setJPEGQuality(int quality);
    const char* getFlateParams() const { return flateParams_.get(); }
    void setFlateParams(const char* text);
    int getFlateLevel() const { return flateLevel_; }
    void setFlateLevel(int value) { flateLevel_ = value; }

    bool isAutoRotateImage() const { return autoRotateImage_; }
    void setAutoRotateImage(const char* text);
    _woxFloatPoint getSkipImageSize() const { return skipImageSize_; }
    void setSkipImageSize(const char* text);

    bool isApplyDither() const { return applyDither_; }
    void setApplyDither(bool on) { applyDither_ = on; }
    WOXIMG_DITHER getDitherMethodId() const;

    /// Takes "dither", "threshold:adaptive", or "threshold:" and a number from 1 to 100.
    void setBWSampler(const char* text, bool fromIni);
    bool isBWSamplerDither() const { return bwSampler_ == kSamplerDither; }
    void setBWSamplerDither(bool on) { bwSampler_ = on ? kSamplerDither : 0; }
    bool isBWSamplerThresholdAdaptive() const { return bwSampler_ == kSamplerAdaptive; }
    void setBWSamplerThresholdAdaptive(bool on) { bwSampler_ = on ? kSamplerAdaptive : 0; }
    /// A fixed threshold only from 1 to `kMaxBWThreshold`.
    uint8_t getBWSamplerThresholdLimit() const { return bwSampler_; }
    void setBWSamplerThresholdLimit(uint8_t value) { bwSampler_ = value; }
    static constexpr uint8_t kMaxBWThreshold = 100;

    ImageProcessFlag getImageProcessFlags() const { return imageProcessFlags_; }
    void setImageProcessFlags(const char* text);
    bool isIPFBestMatchAlgorithmEnabled() const { return has(ImageProcessFlag::BestMatchAlgorithm); }
    bool isIgnoreImageDecompErrorEnabled() const { return has(ImageProcessFlag::IgnoreDecompressionError); }
    bool isGetWidthFromDataEnabled() const { return has(ImageProcessFlag::WidthFromData); }
    bool isOptimizeBPPBasedOnColor() const { return has(ImageProcessFlag::OptimizeBPPBasedOnColor); }

    const _ImageProcessValues* getImageProcessValues() const { return &imageProcessValues_; }
    void setImageProcessValues(const char* text);
    float getDefaultInputImageResolution() const;

    _ImagePassThrough* getImagePassThrough() { return &imagePassThrough_; }
    void setImagePassThrough(const char* text);

    const char* getInputResolutions() const { return inputResolutionsText_.get(); }
    void setInputResolutions(const char* text) { inputResolutionsText_ = setMutator(text); }
    /// Filled by `validateSelf`; null and -1 until then. An entry that is no number is 0.
    const int* getInputResolutionsArray() const { return inputResolutions_ ? inputResolutions_->data() : nullptr; }
    int getInputResolutionsArrayCount() const;

    WOXIMG_IPM getStretchResizeFilter() const { return stretchFilter_; }
    WOXIMG_IPM getShrinkResizeFilter() const { return shrinkFilter_; }
    /// Takes "stretch filter,shrink filter".
    void setResizeFilter(const char* text);
    WOXIMG_IPM getRotationFilter() const { return rotationFilter_; }
    void setRotationFilter(const char* text);

    // ---- Colours ---------------------------------------------------------------------------------------------------

    IOCAColorSetting getIOCAColorSpace() const { return iocaColorSpace_; }
    void setIOCAColorSpace(const char* text);
    OutputColorSetting getColorspace() const { return colorspace_; }
    void setColorspace(const char* text);
    bool isCMYKTORGB() const { return cmykToRgb_; }
    void setCMYKTORGB(const char* text);
    uint8_t getColorTolerance() const { return colorTolerance_; }
    void setColorTolerance(uint8_t value) { colorTolerance_ = value; }
    uint8_t getMaxValueForSOCAResolve() const { return maxValueForSOCAResolve_; }
    void setMaxValueForSOCAResolve(uint8_t value) { maxValueForSOCAResolve_ = value; }

    /// A fraction from 0 to 1.
    float getColorMapPercentage() const { return colorMapFraction_; }
    void setColorMapPercentage(int percent);
    void setColorMapPercentage(float fraction) { colorMapFraction_ = fraction; }

    woxColor* getLightColorLimit() const { return lightColorLimit_.get(); }
    void setLightColorLimit(const char* text);
    void setLightColorLimit(uint8_t red, uint8_t green, uint8_t blue);

    using ColorList = std::vector<std::unique_ptr<woxColor>>;
    /// Indexed by standard OCA value, with the colour of the medium last. It points into the list; a slot may be null.
    using ColorTable = std::array<woxColor*, 18>;

    /// Takes "name,red,green,blue[,minimum shading[,maximum shading]]" and ignores any other form.
    void addAFPColorEntry(const char* text);
    /// Adds the colour or changes the one of this name. A shading value of 0, or none, stands for the default.
    void addAFPColor(const char* name, const char* red, const char* green, const char* blue,
                     const char* minShading = nullptr, const char* maxShading = nullptr);
    void addAFPColor(const char* name, uint8_t red, uint8_t green, uint8_t blue, uint8_t minShading = 0,
                     uint8_t maxShading = 0);
    woxColor* getAFPColor(const char* name) const;
    const ColorList& getAFPColorList() const { return afpColors_; }
    /// Drops the table too.
    void setAFPColorList(ColorList colors);
    /// The slots of the `ColorTable`; null until `processAFPColors` has built it.
    woxColor* const* getAFPColorTable() const { return afpColorTable_ ? afpColorTable_->data() : nullptr; }
    void setAFPColorTable(const ColorTable& table) { afpColorTable_ = table; }
    void processAFPColors();

    // ---- Graphics, barcodes and font rendering ---------------------------------------------------------------------

    static constexpr uint8_t kDefaultMaxValueForSOCAResolve = 145;
    static constexpr unsigned kDefaultIPSPageResolution = 2880;
    static constexpr int kDefaultRasterFontResolution = 300;
    static constexpr int kDefaultCurveSamplingFactor = 64;
    static constexpr int kDefaultPrintableLineWidth = 1;
    static constexpr int kDefaultGOCALineWidth = 1;
    static constexpr float kDefaultGOCALineWidthFactor = 0.01F;
    static constexpr int kDefaultMaxGraphicPrimitives = 100;
    static constexpr int kDefaultMaxVectorObjects = -1;
    static constexpr int kDefaultROGTolerance = 20;
    static constexpr int kDefaultRectMinSize = 5;
    static constexpr int kDefaultClipTolerance = 5;
    static constexpr int kDefaultDSTBias = -60;

    unsigned getIPSPageResolution() const { return ipsPageResolution_; }
    void setIPSPageResolution(unsigned value) { ipsPageResolution_ = value; }
    int getCurveSamplingFactor() const { return curveSamplingFactor_; }
    void setCurveSamplingFactor(int value) { curveSamplingFactor_ = value; }
    int getPrintableLineWidth() const { return printableLineWidth_; }
    void setPrintableLineWidth(int value) { printableLineWidth_ = value; }
    int getGOCALineWidth() const { return gocaLineWidth_; }
    void setGOCALineWidth(int value) { gocaLineWidth_ = value; }
    float getGOCALineWidthFactor() const { return gocaLineWidthFactor_; }
    void setGOCALineWidthFactor(float value) { gocaLineWidthFactor_ = value; }
    int getMaxGraphicPrimitives() const { return maxGraphicPrimitives_; }
    void setMaxGraphicPrimitives(int value) { maxGraphicPrimitives_ = value; }
    int getMaxVectorObjects() const { return maxVectorObjects_; }
    void setMaxVectorObjects(int value) { maxVectorObjects_ = value; }
    int getROGTolerance() const { return rogTolerance_; }
    void setROGTolerance(int value) { rogTolerance_ = value; }
    float getRectMinSize() const { return rectMinSize_; }
    void setRectMinSize(float value) { rectMinSize_ = value; }
    int getClipTolerance() const { return clipTolerance_; }
    void setClipTolerance(int value) { clipTolerance_ = value; }
    float getMarkerCellWd() const { return markerCellWidth_; }
    void setMarkerCellWd(float value) { markerCellWidth_ = value; }
    float getMarkerCellHt() const { return markerCellHeight_; }
    void setMarkerCellHt(float value) { markerCellHeight_ = value; }

    float getBarcodeWidth() const { return barcodeWidth_; }
    void setBarcodeWidth(const char* text);
    float getBarcodeHeight() const { return barcodeHeight_; }
    void setBarcodeHeight(const char* text);

    enum class eTTFFontInterpreter : int32_t { None = 0, ByteCode = 1, AutoHint = 2 };
    eTTFFontInterpreter getTTFFontInterpreter() const { return ttfInterpreter_; }
    void setTTFFontInterpreter(const char* text);
    void setTTFFontInterpreter(eTTFFontInterpreter interpreter) { ttfInterpreter_ = interpreter; }
    bool getFontAntiAliasing() const { return fontAntiAliasing_; }
    void setFontAntiAliasing(const char* text);
    void setFontAntiAliasing(bool on) { fontAntiAliasing_ = on; }
    int getRasterFontResolution() const { return rasterFontResolution_; }
    void setRasterFontResolution(int value) { rasterFontResolution_ = value; }

    // ---- AFP options -----------------------------------------------------------------------------------------------

    AFPIS2Flag getAFPIS2Flags() const { return afpIS2Flags_; }
    void setAFPIS2Flags(const char* text);
    bool isIS2SOCAColorEnabled() const { return has(AFPIS2Flag::SOCAColor); }
    bool isIS2ForcePTValueControlEnabled() const { return has(AFPIS2Flag::ForcePTValueControl); }
    bool isIS2AllowFullRangeOfColorsForPTOCA() const { return has(AFPIS2Flag::FullColorRangeForPTOCA); }
    bool isIS2AllowFullRangeOfColorsForGOCA() const { return has(AFPIS2Flag::FullColorRangeForGOCA); }

    AFPOutputFlag getAFPOutputFlags() const { return afpOutputFlags_; }
    void setAFPOutputFlags(const char* text);
    bool isAFPOutput5AEnabled() const { return has(AFPOutputFlag::Write5A); }
    bool isAFPOutputTransformPSEGImages() const { return has(AFPOutputFlag::TransformPSEGImages); }
    bool isAFPOutputWriteBDTEDT() const { return has(AFPOutputFlag::WriteBDTEDT); }
    bool isAFPOutputWriteBNGENG() const { return has(AFPOutputFlag::WriteBNGENG); }
    bool isAFPOutputForcePDFImageAsPSEG() const { return has(AFPOutputFlag::ForcePDFImageAsPSEG); }

    const char* getAFPComplianceLevel() const { return afpComplianceLevel_.get(); }
    void setAFPComplianceLevel(const char* text);
    /// "0", "1" or "n".
    const char* getResourceGroup() const { return resourceGroup_; }
    void setResourceGroup(const char* text);
    TextFidelity getTextPresentationFidelity() const { return textFidelity_; }
    void setTextPresentationFidelity(const char* text);

    /// The one type of text control sequence whose flags the user can set: Set Extended Text Color.
    static constexpr uint8_t kPTXTypeSEC = 0x80;
    PTXProcessingFlag getPTXProcessingFlags(uint8_t type) const { return ptxFlags_[type]; }
    bool isPTXProcessingSet(uint8_t type, PTXProcessingFlag flags) const { return hasAny(ptxFlags_[type], flags); }
    const char* getPTXProcessingFlagsAsString() const;
    void setPTXProcessingFlags(const char* text);
    void setPTXProcessingFlags(uint8_t type, PTXProcessingFlag flags) { ptxFlags_[type] |= flags; }

    // ---- PDF options -----------------------------------------------------------------------------------------------

    /// Never null.
    woxPDFOutConfig* getPDFOutConfig();

    bool isPDFCompression() const { return pdfCompression_; }
    void setPDFCompression(const char* text);
    void setPDFCompression(bool on) { pdfCompression_ = on; }
    bool isPDFBookMarkOn() const { return pdfBookMarks_; }
    void setPDFBookMark(const char* text);
    PDFUIOption getPDFUIOptions() const { return pdfUIOptions_; }
    void setPDFUIOptions(PDFUIOption value) { pdfUIOptions_ = value; }
    void setPDFUIOptions(const char* text);
    PDFWinOption getPDFWinOptions() const { return pdfWinOptions_; }
    void setPDFWinOptions(PDFWinOption value) { pdfWinOptions_ = value; }
    void setPDFWinOptions(const char* text);

    /// The limit last given as one number.
    int getPDFDocLimits() const { return pdfPageLimit_; }
    void setPDFDocLimits(int pages);
    /// Takes "pages,fonts,images,annotations,objects,patterns".
    void setPDFDocLimits(const char* text);
    const _woxPDFDocLimits& getPDFDocumentLimits() const { return pdfLimits_; }
    void setPDFDocumentLimits(const _woxPDFDocLimits& limits) { pdfLimits_ = limits; }
    void setMaxPages(int64_t count) { pdfLimits_.maxPages = count; }
    void setMaxFonts(int64_t count) { pdfLimits_.maxFonts = count; }
    void setMaxImages(int64_t count) { pdfLimits_.maxImages = count; }
    void setMaxAnnots(int64_t count) { pdfLimits_.maxAnnots = count; }
    void setMaxObjects(int64_t count) { pdfLimits_.maxObjects = count; }
    void setMaxPatterns(int64_t count) { pdfLimits_.maxPatterns = count; }
    bool getFormat1() const { return pdfLimits_.format1; }
    void setFormat1(bool oneNumber) { pdfLimits_.format1 = oneNumber; }
    void setFormatValue(const char* text) { pdfLimits_.formatValue = text; }

    /// A, B or U, in the case in which it was given.
    char getPDFAConformanceLevel() const { return pdfaId_.conformance; }
    void setPDFAConformanceLevel(char level);
    const woxPDFStandardId& getPDFAIdentifier() const { return pdfaId_; }
    void setPDFAIdentifier(const char* text);
    /// One `rdf:Description` that declares the program's own metadata to a PDF/A validator.
    const char* getPDFAExtSchemaDefinition() const { return pdfaExtSchema_.get(); }
    void setPDFAExtSchemaDefinition(woxNullableText definition) { pdfaExtSchema_ = std::move(definition); }
    void setDefaultPDFAExtSchemaDefinition();

    /// 'R', at which PDF/UA output is PDF/A as well, or 0.
    char getPDFUAConformanceLevel() const { return pdfuaId_.conformance; }
    void setPDFUAConformanceLevel(char level);
    const woxPDFStandardId& getPDFUAIdentifier() const { return pdfuaId_; }
    void setPDFUAIdentifier(const char* text);
    /// PDF/A, or PDF/UA at level R.
    bool isPDFAOutput() const;

    /// Takes "owner password,user password,key length,permission|permission|...".
    void loadPDFSecurityOptions(const char* text);
    void resetPDFSecurity() { security_ = {}; }
    /// The value as given; null when no security was asked for.
    const char* getPDFSecurity() const { return security_.text.get(); }
    /// The passwords are empty, not null, when not given.
    const char* getPDFSecurityOwnerPwd() const { return security_.ownerPassword.c_str(); }
    void setPDFSecurityOwnerPwd(const char* text);
    const char* getPDFSecurityUserPwd() const { return security_.userPassword.c_str(); }
    void setPDFSecurityUserPwd(const char* text);
    int getPDFSecurityKeyLength() const { return security_.keyLength; }
    void setPDFSecurityKeyLength(int value) { security_.keyLength = value; }
    PDFPermission getPDFSecurityFlags() const { return security_.permissions; }
    void setPDFSecurityFlags(PDFPermission value) { security_.permissions = value; }

    /// Takes "text,font,size,angle,red,green,blue". There is a watermark when its text is not empty.
    void loadWaterMarkDetails(const char* text);
    void setWaterMarkDetailsToDefault() { watermark_ = {.text = "Confidential"}; }
    const char* getWaterMarkText() const { return watermark_.text.get(); }
    void setWaterMarkText(const char* text) { watermark_.text = setMutator(text); }
    const char* getWaterMarkFont() const { return watermark_.font.get(); }
    void setWaterMarkFont(const char* text) { watermark_.font = setMutator(text); }
    int getWaterMarkFontSize() const { return watermark_.fontSize; }
    void setWaterMarkFontSize(int value) { watermark_.fontSize = value; }
    int getWaterMarkAngle() const { return watermark_.angle; }
    void setWaterMarkAngle(int value) { watermark_.angle = value; }
    int getWaterMarkClrRed() const { return watermark_.red; }
    void setWaterMarkClrRed(int value) { watermark_.red = value; }
    int getWaterMarkClrGreen() const { return watermark_.green; }
    void setWaterMarkClrGreen(int value) { watermark_.green = value; }
    int getWaterMarkClrBlue() const { return watermark_.blue; }
    void setWaterMarkClrBlue(int value) { watermark_.blue = value; }

    // For PDF input.
    PDFCustomFilter getPDFCustomFilterStream() const { return pdfCustomFilters_; }
    void setPDFCustomFilterStream(PDFCustomFilter value) { pdfCustomFilters_ = value; }
    void setPDFCustomFilterStream(const char* text);
    float getPDFFontHeightFactor() const { return pdfFontHeightFactor_; }
    void setPDFFontHeightFactor(float value) { pdfFontHeightFactor_ = value; }
    const char* getSpaceGlyphNames() const { return spaceGlyphNames_.get(); }
    void setSpaceGlyphNames(const char* text) { spaceGlyphNames_ = setMutator(text); }

private:
    enum class RunMode { None, CheckIn, CheckOut, InMemory, TIFF2PDF, File, Stream };

    /// Rebasing always starts from the list as given, so it can be repeated.
    struct SearchPath {
        SearchPath(PathSetting setting, const char* label) : setting(setting), label(label) {}

        PathSetting setting;
        const char* label;
        woxNullableText text;
        TextList given;
        TextList current;
    };

    struct Security {
        woxNullableText text;
        std::string ownerPassword;
        std::string userPassword;
        int keyLength = 256;
        PDFPermission permissions = PDFPermission::Reserved;
    };

    struct Watermark {
        woxNullableText text;
        woxNullableText font = "Helvetica";
        int fontSize = 600;
        int angle = 60;
        int red = 189;
        int green = 219;
        int blue = 231;
    };

    static constexpr uint8_t kSamplerAdaptive = 101;
    static constexpr uint8_t kSamplerDither = 102;

    void enter(RunMode mode, bool on) {
        if (on) runMode_ = mode;
    }
    bool has(ImageProcessFlag flag) const { return hasAny(imageProcessFlags_, flag); }
    bool has(AFPIS2Flag flag) const { return hasAny(afpIS2Flags_, flag); }
    bool has(AFPOutputFlag flag) const { return hasAny(afpOutputFlags_, flag); }

    void setDefaultPaths();
    void setDefaultImageSettings();
    void addDefaultAFPColors();

    void setPath(woxNullableText& path, const char* text, PathSetting setting);
    void setPathList(SearchPath& list, const char* text);
    static TextList setPathListMutator(const char* text);
    std::string setPathMutator(const std::string& path) const;
    std::string rebasedFile(const std::string& path) const;
    void createPathList(SearchPath& list) const;
    void listPaths() const;
    void verifyLogPath();
    void verifyCodePagePath();
    void verifyTempPath();
    void verifyIndexPath();
    bool isFirstCheck(CheckedPath path);

    void validateLineDataMode();
    void validateSinglePageOutput();
    void validateHTMLOutput();
    void validateFileCreationMode();
    void validateFilenamePattern();
    void validateDocumentRange();
    bool validateKnownOutputFormat() const;
    bool validateOutputFormat();
    bool validateStandardOutput() const;
    bool validateOneStandardOutputFile() const;
    /// The input files that the names and patterns of the command line give.
    size_t countInputFiles() const;
    void validateAFPOutput();
    void validateASCIIOutput();
    void warnOfUnusedFormatType() const;
    void warnOfUnusedAttachments();
    void validatePreview();
    bool validateTIFFOutput();
    void validatePDFAOutput();
    void validatePDFSecurity();
    void grantAccessibilityToPDFUA();
    void parseInputResolutions();

    woxNullableText attributeText_;
    UserSetting userSettings_ = UserSetting::None;
    IniSection loadedSections_ = IniSection::None;

    ProductType productType_ = ProductType::None;
    RunMode runMode_ = RunMode::None;
    bool server_ = false;
    woxNullableText skarvelVersion_;
    woxNullableText libafpVersion_;
    woxNullableText buildVersion_;
    woxNullableText commandLineArguments_;
    woxNullableText transformationProfile_;
    woxNullableText alias_ = "None";
    int dstBias_ = kDefaultDSTBias;
    woxNullableText switchList_;
    std::string lowerCaseSwitchList_;
    woxNullableText switchParameters_;

    bool quiet_ = false;
    bool quiet2_ = false;
    bool statistic_ = false;
    bool protocol_ = false;
    bool preview_ = false;
    woxNullableText logLevel_ = "0";
    uint16_t exceptionLogLevel_ = 1;
    bool devTest_ = false;
    DevTestLevel devTestLevel_ = DevTestLevel::None;

    _woxFileFormat inputFormat_ = _woxFileFormat::AFP;
    OutputFormat outputFormat_ = OutputFormat::PDF;
    std::string unknownOutputFormat_;  // the name last given when it was no format's
    WOXIMG_ENCODETYPE formatType_;
    /// The word by which the user asked for the format type, for the messages about it.
    std::string formatTypeWord_;
    FileCreationMode fileCreationMode_ = FileCreationMode::ALL;
    bool fileCreationModeGiven_ = false;
    bool stdin_ = false;
    bool stdout_ = false;
    bool memoryOutputStream_ = false;
    bool color_ = false;
    bool codedOutput_ = true;
    bool singlePageOutput_ = false;
    bool immediatePageWrite_ = true;
    bool autoSplit_ = false;
    bool flush_ = false;
    bool strict_ = false;
    bool saveOCDataOnDisk_ = false;
    bool woxNop_ = false;
    bool skipPage_ = false;
    unsigned skipObjectSize_ = 2048;
    int pageResolution_ = 240;
    woxNullableText title_;
    woxNullableText subject_ = "AFP and TIFF Conversions (https://skarvel.example)";
    woxNullableText keywords_ = "AFP LPD PDF TIFF";
    woxNullableText creator_ = "Skarvel";
    woxNullableText outputLanguage_;
    int pageParseCount_ = -1;
    int documentCount_ = 0;
    int startDocumentId_ = 0;
    int endDocumentId_ = 0;
    int startPageId_ = -1;
    int endPageId_ = -1;
    bool asciiInfo_ = false;
    int maxColumn_ = 0;
    int maxRow_ = 0;
    int pageLength_ = 100;
    woxNullableText defaultAFPCodePage_;
    char codePageDefaultCharacter_ = ' ';
    const char* indexFormat_ = "xml";
    woxNullableText indexRecordStructure_ = "PAGE_GROUP_NAME,PAGE_NAME,PAGE_COUNT,FILE_NAME,FILE_TYPE,INDEX,FILE_SIZE";
    woxNullableText sftSectionName_;

    woxNullableText scriptFilename_ = "skarvel.pm";
    woxNullableText scriptArgs_;
    woxNullableText scriptWriter_ = "scriptwriter.pm";
    bool htmlWriterInstalled_ = false;
    woxNullableText scriptWriterArgs_;
    woxNullableText scriptUnitBase_;
    COLDFormat coldFormat_ = COLDFormat::None;

    PathSetting pathsUpdated_ = PathSetting::None;
    bool pathsVerified_ = false;
    CheckedPath checkedPaths_ = CheckedPath::None;
    std::string iniFileName_;
    woxNullableText iniFilePath_;
    woxNullableText logPath_;
    woxNullableText codePagePath_;
    woxNullableText outputFilePath_;
    woxNullableText indexFilePath_;
    woxNullableText tempPath_;
    woxNullableText resourcePath_;
    woxNullableText qfmFontPath_;
    woxNullableText extFontDir_;
    SearchPath overlayPaths_{PathSetting::OverlayList, "Overlay Path List"};
    SearchPath pageSegmentPaths_{PathSetting::PageSegmentList, "PageSegment Path List"};
    SearchPath formDefPaths_{PathSetting::FormDefList, "Formdef Path List"};
    SearchPath pageDefPaths_{PathSetting::PageDefList, "Pagedef Path List"};
    SearchPath afpFontPaths_{PathSetting::AFPFontList, "Font Path List"};
    SearchPath objectContainerPaths_{PathSetting::ObjectContainerList, "ObjectContainer Path List"};
    woxNullableText pdfParseConfFile_ = "pdfparser.conf";
    woxNullableText pdfaExtSchemaDefFile_ = "zulschema.xmp";
    woxNullableText resourceFile_;
    woxNullableText documentIndexFile_;
    woxNullableText formDef_;
    woxNullableText pageDefFile_;
    woxNullableText mappingDefFileName_ = "mapping.def";
    woxNullableText gcgid2UnicodeDef_ = "gcgid2unicode.def";
    woxNullableText formDefExtension_ = "*";
    woxNullableText pageDefExtension_ = "*";
    woxNullableText overlayExtension_ = "*";
    woxNullableText pageSegExtension_ = "*";
    woxNullableText charSetExtension_ = "*";
    woxNullableText codePageExtension_ = "*";
    woxNullableText codedFontExtension_ = "*";
    TextList formDefLines_;
    std::vector<std::unique_ptr<woxLogicalLocation>> locations_;

    woxNullableText filenamePattern_ = "\"%s\",SPOOLNAME";
    /// Parsed on first use.
    mutable std::unique_ptr<woxFilenamePattern> parsedPattern_;
    bool uniqueFileName_ = false;
    woxNullableText customFileExtension_;
    woxNullableText filenameList_;
    TextList inputFilenames_;

    _eRotation pageRotation_ = _eRotation::Deg0;
    _woxFloatPoint outputSize_{};
    woxNullableText outputPaperName_;
    std::optional<_ScaleSize> outputScale_;
    std::optional<_ScaleSize> scaleToSize_;

    uint64_t imageMaxCacheSize_ = 5 * 1024 * 1024;
    int jpegQuality_ = 50;
    woxNullableText flateParams_ = "6";
    int flateLevel_ = 6;
    bool autoRotateImage_ = false;
    _woxFloatPoint skipImageSize_{};
    bool applyDither_ = false;
    uint8_t bwSampler_ = 0;
    ImageProcessFlag imageProcessFlags_ = ImageProcessFlag::Default;
    _ImageProcessValues imageProcessValues_;
    _ImagePassThrough imagePassThrough_;
    woxNullableText inputResolutionsText_;
    std::optional<std::vector<int>> inputResolutions_;
    WOXIMG_IPM stretchFilter_;
    WOXIMG_IPM shrinkFilter_;
    WOXIMG_IPM rotationFilter_;

    IOCAColorSetting iocaColorSpace_ = IOCAColorSetting::YCbCr;
    OutputColorSetting colorspace_ = OutputColorSetting::RGB;
    bool cmykToRgb_ = true;
    uint8_t colorTolerance_ = 0;
    uint8_t maxValueForSOCAResolve_ = kDefaultMaxValueForSOCAResolve;
    float colorMapFraction_ = 0.4F;
    std::unique_ptr<woxColor> lightColorLimit_;
    ColorList afpColors_;
    std::optional<ColorTable> afpColorTable_;

    unsigned ipsPageResolution_ = kDefaultIPSPageResolution;
    int curveSamplingFactor_ = kDefaultCurveSamplingFactor;
    int printableLineWidth_ = kDefaultPrintableLineWidth;
    int gocaLineWidth_ = kDefaultGOCALineWidth;
    float gocaLineWidthFactor_ = kDefaultGOCALineWidthFactor;
    int maxGraphicPrimitives_ = kDefaultMaxGraphicPrimitives;
    int maxVectorObjects_ = kDefaultMaxVectorObjects;
    int rogTolerance_ = kDefaultROGTolerance;
    float rectMinSize_ = kDefaultRectMinSize;
    int clipTolerance_ = kDefaultClipTolerance;
    float markerCellWidth_ = 0.1F;
    float markerCellHeight_ = 0.1F;
    float barcodeWidth_ = 0;
    float barcodeHeight_ = 0;
    eTTFFontInterpreter ttfInterpreter_ = eTTFFontInterpreter::AutoHint;
    bool fontAntiAliasing_ = false;
    int rasterFontResolution_ = kDefaultRasterFontResolution;

    AFPIS2Flag afpIS2Flags_ = AFPIS2Flag::Default;
    AFPOutputFlag afpOutputFlags_ = AFPOutputFlag::Default;
    woxNullableText afpComplianceLevel_ = "modcap";
    const char* resourceGroup_ = "n";
    TextFidelity textFidelity_ = TextFidelity::Char;
    std::array<PTXProcessingFlag, 256> ptxFlags_{};

    // Stored passwords were encrypted with this pair, unless their site has set its own.
    std::string passwordKey_ = "Korv7TildeQ83X5nuvPlimHr6GatZe9K";
    std::string passwordIV_ = "QRTVLEX58kojwnhz";
    size_t refusedPasswordKeyLength_ = 0;
    bool passwordKeyRefused_ = false;

    std::unique_ptr<woxPDFOutConfig> pdfOutConfig_;
    bool pdfCompression_ = true;
    bool pdfBookMarks_ = false;
    PDFUIOption pdfUIOptions_ = PDFUIOption::None;
    PDFWinOption pdfWinOptions_ = PDFWinOption::None;
    int pdfPageLimit_ = 200;
    _woxPDFDocLimits pdfLimits_;
    woxPDFStandardId pdfaId_{.conformance = 'B'};
    woxNullableText pdfaExtSchema_;
    woxPDFStandardId pdfuaId_;
    Security security_;
    Watermark watermark_;
    PDFCustomFilter pdfCustomFilters_ = PDFCustomFilter::All;
    float pdfFontHeightFactor_ = 1;
    woxNullableText spaceGlyphNames_ = "space,nbspace,woxspace,sp010000";
};
