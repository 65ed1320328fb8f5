#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxFormats.h"
#include "core/DataStructures/Index/woxDocumentIndex.h"
#include "core/Parser/woxDocumentParser.h"
#include "core/Parser/woxPageSink.h"
#include "core/Program/Driver/woxDocProperties.h"
#include "core/Program/SDK/skarvel.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxCheckoutStream;
class woxImgLogStream;
class woxIndexImplementor;
class woxIni;
class woxPage;
class woxProtocol;
class woxVisitor;
class woxSFExecutor;
class woxVisitorExecutor;
class woxVisitorMethodsFactory;

/// The driver of one run: it gives each input its parser, hands the documents to an output, and ends the output files
/// as the file-creation mode says.
///
///     initialize();
///     for each input: initializeFileProcess(name); process(); finalizeFileProcess();
///     finalize();
///
/// Failures are thrown. After one, call `setAbortProcess(true)` before the two `finalize` operations, which then
/// discard the unfinished output. The libraries that a run uses are process-wide, so there is one run at a time.
///
/// The sources are in `Driver/`, one for each group of operations below.
class woxSkarvel final : public woxPageSink {
public:
    using OPFileMode = FileCreationMode;

    /// The files that can come with an input.
    enum class ExternalFile : uint8_t { ResourceGroup = 0, DocumentIndex = 1, FormDef = 2, PageDef = 3 };

    /// The result of an operation that had nothing to work on.
    static constexpr int kNothingToDo = -1;
    static constexpr char kStdinName[] = "stdin";

    woxSkarvel();
    woxSkarvel(const woxSkarvel&) = delete;
    woxSkarvel& operator=(const woxSkarvel&) = delete;
    ~woxSkarvel();

    // ---- The run

    long initialize();
    /// Ends a merged output, and writes the statistics and the end of the protocol.
    long finalize();
    /// Releases what one input used.
    void clear();
    static const char* getVersion();

    // ---- Preparing an input. Each gives 0, or `kNothingToDo` for an input that is not there. What is passed must last
    // until the end of the input.

    int initializeStdinProcess();
    int initializeFileProcess(const char* name);
    int initializeBufferProcess(const unsigned char* data, unsigned long length, const char* name);
    /// All streams but the first may be null.
    int initializeStreamProcess(woxStream* input, woxStream* resourceGroup, woxStream* documentIndex,
                                woxStream* formDef, const char* name);
    int initializeCheckoutProcess(_zul_NameElement* list, const char* name);
    /// Prepares the file, or standard input, that `getInputFilename` names.
    int initializeProcess();

    /// The format in which the input is read. Raises E046 when there is none.
    static _woxFileFormat verifyAndGetInputFormat(_woxFileFormat detected, const char* source);
    /// Unknown for a configured format that no input can have.
    static _woxFileFormat getUserInputFormat();
    static void loadSpoolFileType(woxIni* ini);
    /// Makes the other parts of the program forget the input before.
    void resetProcessStaticVariables();

    // ---- External files

    /// Reads the file of that kind, if the configuration names one.
    void parseExternalFile(ExternalFile kind, woxDocumentParser* parser);
    void parseExternalFile(ExternalFile kind, woxDocumentParser* parser, woxStream* stream);

    // ---- Scripts. Both give 0, or the negative result of the script engine.

    int createSFExecutor(woxIni* ini);
    int createVisitorExecutor(woxIni* ini);

    // ---- Documents

    /// Converts the prepared input, one document at a time. 0, or `kNothingToDo` when none is prepared.
    int process();
    /// `status` says whether the document, and with it perhaps the output file, ends here.
    int writeDocument(woxDocument* document, ParserStatus status);
    /// For a parser: writes a page of an unfinished document at once, after any that lie before it.
    int writePage(woxDocument* document, woxPage* page) override;
    /// Begins the document in the output, unless it has begun or has no pages.
    void doDocStartup(woxDocument* document);

    // ---- The end of an output file and of an input

    /// Finishes the output file, or after an abort discards it, and deletes the visitor.
    void cleanupAndPreview();
    /// Also ends an output that is still open, unless it is a merged one.
    void finalizeFileProcess();
    void finalizeBufferProcess() { finalizeFileProcess(); }
    void finalizeStreamProcess() { finalizeFileProcess(); }
    void finalizeCheckoutProcess() { finalizeFileProcess(); }
    /// Ends the input and the run.
    void finalizeRequestProcess();
    /// Finishes the resource group that the AFP outputs of an input share.
    static void writeAFPResourceSpool();
    /// Null when either argument is.
    woxPropertiesList createCPropertiesList(const woxDocument* document, const woxVisitor* visitor) const;

    // ---- The choice of the output

    /// Afterwards there is a visitor.
    void checkAndCreateVisitor();
    /// These three give null when nothing fits. `simple` asks for the raster visitor that only stores page images.
    std::unique_ptr<woxVisitor> createOutputEngine(OutputFormat format, bool simple);
    static std::unique_ptr<woxVisitor> createRasterEngine(_woxFileFormat input, OutputFormat output);
    static std::unique_ptr<woxIndexImplementor> createIndexImplementor();

    // ---- State

    bool isInitialized() const { return initialized_; }
    void setInitialized(bool initialized) { initialized_ = initialized; }
    /// Whether an input is prepared and not yet ended.
    bool isProcessInitialized() const { return processInitialized_; }
    void setProcessInitialized(bool initialized) { processInitialized_ = initialized; }
    bool isAbortProcess() const { return aborted_; }
    void setAbortProcess(bool aborted) { aborted_ = aborted; }
    bool doesAFPDocumentIndexExist() const { return documentIndexExists_; }
    void setAFPDocumentIndexExist(bool exists) { documentIndexExists_ = exists; }
    OPFileMode getFileCreationMode() const { return fileCreationMode_; }
    void setFileCreationMode(OPFileMode mode) { fileCreationMode_ = mode; }
    int getExitStatus() const { return exitStatus_; }
    void setExitStatus(int status) { exitStatus_ = status; }
    const char* getLastErrorMessage() const { return lastErrorMessage_.get(); }
    void setLastErrorMessage(const char* message) { lastErrorMessage_ = message; }

    /// Seconds since the epoch.
    long getStartTime() const { return startTime_.value_or(0); }
    void setStartTime(long time) { startTime_ = time; }
    long getEndTime() const { return endTime_; }
    void setEndTime(long time) { endTime_ = time; }

    _woxFileFormat getInputFileFormat() const { return inputFormat_; }
    void setInputFileFormat(_woxFileFormat format) { inputFormat_ = format; }
    const char* getInputFilename() const { return inputFilename_.get(); }
    void setInputFilename(const char* name) { inputFilename_ = name; }
    const char* getIndexFilename() const { return indexFilename_.get(); }
    void setIndexFilename(const char* name) { indexFilename_ = name; }
    const char* getResourceFilename() const { return resourceFilename_.get(); }
    void setResourceFilename(const char* name) { resourceFilename_ = name; }
    const char* getParameterList() const { return parameterList_.get(); }
    void setParameterList(const char* parameters) { parameterList_ = parameters; }

    /// The configured output directory, while numbered sub-directories stand in for it.
    const char* getOutputFilePath() const { return outputFilePath_.get(); }
    void setOutputFilePath(const char* path) { outputFilePath_ = path; }
    /// The number of the last of them; -1 before the first.
    int getSubDirectoryCount() const { return subDirectoryCount_; }
    void setSubDirectoryCount(int count) { subDirectoryCount_ = count; }

    /// The pages of the document written last, by their numbers in the input.
    int getPageFrom() const { return pageFrom_; }
    void setPageFrom(int page) { pageFrom_ = page; }
    int getPageTo() const { return pageTo_; }
    void setPageTo(int page) { pageTo_ = page; }
    int getPageCount() const { return pageCount_; }
    void setPageCount(int count) { pageCount_ = count; }

    woxDocumentParser* getDocumentParser() const { return parser_; }
    /// The parser stays its owner's: one of the pool is deleted there when the input ends.
    void setDocumentParser(woxDocumentParser* parser) { parser_ = parser; }
    woxVisitor* getVisitor() const { return visitor_.get(); }
    void setVisitor(std::unique_ptr<woxVisitor> visitor);
    woxProtocol* getProtocol() const { return protocol_.get(); }
    void setProtocol(std::unique_ptr<woxProtocol> protocol);
    woxIndexImplementor* getIndexImplementor() const { return indexWriter_.get(); }
    void setIndexImplementor(std::unique_ptr<woxIndexImplementor> writer);

    /// The last finished output, when output goes to memory.
    unsigned char* getDocumentBuffer() const { return documentBuffer_.get(); }
    void setDocumentBuffer(woxMallocHandle<unsigned char> buffer) { documentBuffer_ = std::move(buffer); }
    unsigned long getDocumentBufferLength() const { return documentBufferLength_; }
    void setDocumentBufferLength(unsigned long length) { documentBufferLength_ = length; }
    /// Hands the buffer over.
    woxMallocHandle<unsigned char> resetDocumentBufferAndLength();

private:
    /// Where the bytes of an input come from.
    struct Source {
        woxStream::Type type = woxStream::TYPE_FILE;
        woxByteSpan buffer{};
        woxStream* stream = nullptr;
        woxStream* resourceGroup = nullptr;
        woxStream* documentIndex = nullptr;
        woxStream* formDef = nullptr;
    };

    /// What the driver knows of the output file that is being written.
    struct OpenOutput {
        bool documentOpen = false;
        bool protocolLineOpen = false;
        /// In ALL and DOC_MERGE mode a document's line waits for the end of the file, which alone shows that it was
        /// written.
        struct DocumentLine {
            unsigned int id = 0;
            int64_t time = 0;
            std::string file;
            bool ended = false;
        };
        std::vector<DocumentLine> waitingLines;
        /// The visitor names each document of a merge anew, but writes them all to the first name.
        woxNullableText mergedFileName;
        /// When single pages go to memory, the output is the first of them.
        std::optional<woxBytes> firstPage;
    };

    /// Whether finished outputs go to the SDK's document writer.
    static bool isSDKMemoryRun();
    /// On standard error, even while the console is redirected.
    static void trace(const char* label, const char* operation);

    void initializeImageLibrary();
    void writeStatistics(const char* outputFileName) const;
    void endProtocol();
    void releaseLibraries();
    void takeEndTime();

    int prepareInput(const Source& source);
    _woxFileFormat settleInputFormat(const Source& source) const;
    static void warnOfUncountedDocuments(_woxFileFormat format, const char* name);
    void prepareScriptedInput(const Source& source);
    void beginProtocol();
    void prepareOutputForInput();

    void chooseParser(const Source& source);
    void prepareAFPParser(const Source& source);
    void prepareLineDataParser(const Source& source);
    void prepareMixedModeParser(const Source& source);
    void attachSource(woxDocumentParser& parser, const Source& source);
    void nameParser(woxDocumentParser& parser, const char* name) const;
    void disposeOfParser();
    /// Gives the pool a new registry, made with its settings, in place of the one it holds.
    static void renewResources();
    /// Removes the copies that the AFP output of a merged run took the resources of the inputs' resource groups from.
    void removeMergedResourceCaches();

    std::string findExternalFile(ExternalFile kind, const char* name) const;
    void noteExternalFilename(ExternalFile kind, const char* name);
    void readExternalFile(ExternalFile kind, woxDocumentParser& parser, const char* name, woxStream* stream);

    void startDocumentScript();
    void endDocumentInScript(woxDocument& document);
    std::unique_ptr<woxVisitor> createHTMLEngine();
    /// Ends the scripts of the input; that of the output too, unless `keepOutputScript`: the engine of a merge, which
    /// outlives its inputs, writes through it until the run ends.
    void endScripts(bool keepOutputScript = false);

    void enterSubDirectory();
    void claimStandardOutput();
    void beginProtocolLine();
    void completeProtocolLine();
    /// Writes the lines that wait for the end of the file, as Ok only when it was written.
    void completeWaitingLines(bool fileWritten);
    void keepFirstPageOutput(const woxDocument& document);
    void collectIndexes(const woxDocument& document);
    void endDocument(bool succeeded);

    const char* getOutputFileName() const;
    bool finishOutput(woxDocument* indexedDocument);
    void takeMemoryOutput(woxVisitor& visitor);
    void writeIndexFile(const char* outputFileName);
    void deliverOutput(const char* fileName, int pageCount, const woxDocument* indexedDocument) const;
    void finishOpenOutput();
    void finishMergedOutput();
    void endInput();

    bool initialized_ = false;
    bool processInitialized_ = false;
    /// Of the inputs of a merged run, whose output copies their resources when the run ends.
    std::vector<std::string> mergedResourceCaches_;
    bool aborted_ = false;
    OPFileMode fileCreationMode_ = OPFileMode::ALL;
    std::optional<long> startTime_;
    long endTime_ = 0;
    int exitStatus_ = 0;
    woxNullableText lastErrorMessage_;
    woxNullableText parameterList_;
    std::unique_ptr<woxImgLogStream> imageLog_;
    std::unique_ptr<woxProtocol> protocol_;

    _woxFileFormat inputFormat_ = _woxFileFormat::Unknown;
    woxNullableText inputFilename_;
    woxNullableText indexFilename_;
    woxNullableText resourceFilename_;
    bool documentIndexExists_ = false;
    std::unique_ptr<woxCheckoutStream> checkoutStream_;
    woxDocumentParser* parser_ = nullptr;
    std::unique_ptr<woxDocumentParser> lineDataParser_;  ///< The one kind of parser that the pool does not keep.

    // The scripts of the current input. The executors own the factories.
    std::unique_ptr<woxSFExecutor> sfExecutor_;
    std::unique_ptr<woxVisitorExecutor> visitorExecutor_;
    woxSFMethodsFactory* sfMethodsFactory_ = nullptr;
    woxVisitorMethodsFactory* visitorMethodsFactory_ = nullptr;

    std::unique_ptr<woxVisitor> visitor_;
    OpenOutput output_;
    /// The PDF files that this run has begun on standard output, which takes one.
    int standardOutputFiles_ = 0;
    std::unique_ptr<woxIndexImplementor> indexWriter_;
    woxIndexListHandle indexList_;
    woxMallocHandle<unsigned char> documentBuffer_;
    unsigned long documentBufferLength_ = 0;
    woxNullableText outputFilePath_;
    int subDirectoryCount_ = -1;
    int pageFrom_ = 0;
    int pageTo_ = 0;
    int pageCount_ = 0;
};
