#include "core/Parser/PDFParser/woxPDFDocumentParser.h"

#include <Catalog.h>
#include <ErrorCodes.h>
#include <FileSpec.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <XRef.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFFileEnd.h"
#include "core/Parser/PDFParser/woxPDFFormFields.h"
#include "core/Parser/PDFParser/woxPDFHeldObjects.h"
#include "core/Parser/PDFParser/woxPDFLibraryPages.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFPageParser.h"
#include "core/Parser/PDFParser/woxPDFPageTree.h"
#include "core/Parser/PDFParser/woxPDFRun.h"
#include "deplibs/wox/common/woxText.h"
#include "gdext/woxGDFreeType.h"
#include "pdfext/woxPDFFileStream.h"
#include "pdfext/woxXPDFParams.h"
#include "pdfext/xpdfLibrary.h"

WOX_POOL_SERVICE(woxPDFDocumentParser, PDFDocumentParser, DS_PDF_DOCUMENT_PARSER);

namespace {

/// What the library says of a password that opens nothing.
constexpr std::string_view kIncorrectPassword = "Incorrect password";

constexpr const char* kSourceFile = "core/Parser/PDFParser/woxPDFDocumentParser";
constexpr size_t kMaxErrorMessage = 1023;
constexpr long kStreamPiece = 4096;
// Levels 1 to 4, PDFINFO and INWARN.
constexpr auto kPropertyLog = LogFlag::General | LogFlag::InputWarnings;

void pdfparserErrorHandler(void* /*data*/, ErrorCategory category, int code, char* message) {
    woxPDFDocumentParser::recordLibraryMessage(static_cast<int>(category), code, message);
}

std::optional<GooString> passwordOf(const char* text) {
    if (!text || !*text) return std::nullopt;
    return GooString(text);
}

/// A page tree that is there, though it may hold no page, as against one that is lost.
bool hasPageTree(PDFDoc& pdf) {
    const Object catalog = pdf.getXRef()->getCatalog();
    return catalog.isDict() && catalog.dictLookup("Pages").isDict("Pages");
}

bool isStandardInput(const char* name) {
    return equalsIgnoringCase(name, "stdin");
}

/// Through the stream that told its format, which has kept what it read.
woxBytes readStandardInput() {
    woxFileStream input("stdin");
    input.open();
    woxBytes bytes(static_cast<size_t>(input.getDataLen()));
    input.getBytes(bytes);
    return bytes;
}

/// A regular file opens through a stream that reads it in large blocks; the library opens anything else by its name
/// itself, and says why it cannot.
std::unique_ptr<PDFDoc> openFile(const char* name, const std::optional<GooString>& owner,
                                 const std::optional<GooString>& user) {
    std::shared_ptr<woxPDFFileBlocks> file = woxPDFFileBlocks::open(name);
    const Goffset size = file ? file->size() : 0;
    if (size <= 0) return std::make_unique<PDFDoc>(std::make_unique<GooString>(name), owner, user);
    return std::make_unique<PDFDoc>(new woxPDFFileStream(std::move(file), 0, size, Object(objNull)), owner,
                                    user);  // takes the stream
}

std::unique_ptr<PDFDoc> openInMemory(const woxDocumentParser& parser, const std::optional<GooString>& owner,
                                     const std::optional<GooString>& user) {
    if (!parser.getParseBuffer() || parser.getParseBufferLength() <= 0) return nullptr;
    auto* stream = new MemStream(reinterpret_cast<const char*>(parser.getParseBuffer()), 0,
                                 static_cast<Goffset>(parser.getParseBufferLength()), Object(objNull));
    return std::make_unique<PDFDoc>(stream, owner, user);  // takes the stream
}

}  // namespace

woxPDFDocumentParser::ErrorState woxPDFDocumentParser::errorState;
std::string woxPDFDocumentParser::lastMessage;

void woxPDFDocumentParser::resetErrorState() {
    errorState = {};
}

woxPDFDocumentParser::woxPDFDocumentParser() {
    resetErrorState();
    setPageCount(0);
}

woxPDFDocumentParser::~woxPDFDocumentParser() {
    finalize();
}

// ---- The library's messages

void woxPDFDocumentParser::recordLibraryMessage(int category, int code, const char* message) {
    if (isTracing()) {
        std::fprintf(stderr, "[PDFDocumentParser]: Error: pdfparserErrorHandler: Category=%s Code=%d Msg=%s\n",
                     xpdf_getErrorCategoryName(static_cast<ErrorCategory>(category)), code,
                     message ? message : "(null)");
    }
    if (category < 0 || category > errInternal) return;
    if (messagesHeld) {
        ++heldMessageCount;
        return;
    }
    if (message) lastMessage = message;
    // The document then fails to open, and its error says so in the user's terms.
    if (message && std::string_view(message) == kIncorrectPassword) return;
    if (category == errIO || category == errNotAllowed || category == errInternal) {
        if (errorState.triggered) return;
        errorState.triggered = true;
        errorState.code = code;
        if (message) errorState.message.assign(message, std::min(std::strlen(message), kMaxErrorMessage));
        return;
    }
    ++warningCount;
    woxPDFContentLoss::note(message);
    reportLibraryWarning(code, message);
}

void woxPDFDocumentParser::reportLibraryWarning(int code, const char* message) {
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    if (!pool) return;
    if (pool->isInstanceCreated(woxGlobalDSPool::DS_LOG_STREAM) && theLog().wants(LogFlag::General)) {
        theLog().log("\r\nPDFParser: LibXPDF Warning! %s, rc=%d\r\n", message ? message : "(null)", code);
    }
    // The library's callback is process-wide and may come without a parser, so it asks the pool.
    if (pool->isInstanceCreated(woxGlobalDSPool::DS_INI) && !theIni().isQuiet()) {
        std::fprintf(stderr, "PDFParser: LibXPDF Warning! %s, rc=%d\n", message ? message : "(null)", code);
        std::fflush(stderr);
    }
}

int woxPDFDocumentParser::checkAndAbortProcessingPage(void* /*data*/) {
    return errorState.triggered ? 1 : 0;
}

int woxPDFRun::checkAndAbortProcessingPage(void* data) {
    return woxPDFDocumentParser::checkAndAbortProcessingPage(data);
}

uint64_t woxPDFRun::getDocumentSerial() {
    return woxPDFDocumentParser::getDocumentSerial();
}

void woxPDFDocumentParser::throwLibraryError(int code, const char* message, const char* location) {
    throw new woxException(kSourceFile, __LINE__, toNumber(ErrorId::PdfInputLibrary), woxException::Severity::Fatal,
                           true, code, message, location);
}

void woxPDFDocumentParser::checkLibraryError(const char* location) {
    if (errorState.triggered) throwLibraryError(errorState.code, errorState.message.c_str(), location);
}

// ---- Set-up and tear-down

void woxPDFDocumentParser::initialize() {
    if (initialized_) return;
    startLibrary();
    loadDocument();
    readOutlinesAndInformation();
    createPageParser();
    document_.reset();
    initialized_ = true;
}

void woxPDFDocumentParser::startLibrary() {
    resetErrorState();
    lastMessage.clear();
    xpdf_initializeLibrary();
    errorHandler_.reset();
    errorHandler_ = std::make_unique<XPDFErrorHandlerScope>(pdfparserErrorHandler, nullptr);

    const woxIni& ini = getSettings();
    woxXPDFParams& params = woxXPDFParams::create(ini.getPDFParseConfFile(), ini.getINIFilePath());
    if (const auto filters = static_cast<uint16_t>(ini.getPDFCustomFilterStream()); filters != 0) {
        params.setCustomFilterStream({1, filters});
    }
    params.setTempPath(ini.getTempPath());
    if (ini.isDevTest()) params.setDevTest(1);
    checkLibraryError("GlobalParams");
}

void woxPDFDocumentParser::loadDocument() {
    try {
        pdfDoc_ = openDocument();
        ++documentSerial;
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (...) {
        throwLibraryError(-1, "\nError while creating PDFDoc instance at woxPDFDocumentParser::initialize()",
                          "woxPDFDocumentParser::initialize()");
    }
    // A failure to open names the file, which is all that the user can act on.
    const char* where = !isNullOrEmpty(getFileName()) ? getFileName() : "PDFDoc()";
    checkLibraryError(where);
    if (!pdfDoc_) {
        woxXPDFParams::destroy();
        throw "Unable to allocate PDFDoc instance at woxPDFDocumentParser::initialize";
    }
    // A wrong password or a damaged file are no errors to the library, only messages.
    if (!pdfDoc_->isOk()) {
        if (pdfDoc_->getErrorCode() == errEncrypted) {
            throwLibraryError(errEncrypted,
                              "The PDF is encrypted, and no password opens it: give its owner password as "
                              "-ps:<owner> or its user password as -ps:,<user>",
                              orEmpty(getFileName()));
        }
        std::string reason = lastMessage.empty() ? "The PDF library could not open the document" : lastMessage;
        reason.resize(std::min(reason.size(), kMaxErrorMessage));
        throwLibraryError(pdfDoc_->getErrorCode(), reason.c_str(), where);
    }

    holdCatalog(*pdfDoc_->getXRef());
    setPageCount(pdfDoc_->getNumPages());
    checkLibraryError("PDFDoc->getNumPages()");
    if (getPageCount() == 0) checkPageCount();
    // A file cut short or without its page tree opens with no page, and would convert to nothing as if that were
    // all of it.
    if (getPageCount() == 0 && !hasPageTree(*pdfDoc_)) {
        const std::string reason = "The document has no page that can be read: " + lastMessage;
        throwLibraryError(errDamaged, reason.c_str(), "PDFDoc->getNumPages()");
    }
    // An empty page tree is sound, but a run that converts it writes nothing, which must not pass for success.
    if (getPageCount() == 0) {
        throwLibraryError(errDamaged, "The document has no pages: its page tree is empty", "PDFDoc->getNumPages()");
    }
    checkFileEnd();
    // What the library says of the fields it says again when it reads them itself.
    const HeldMessages held;
    formFields_ = std::make_unique<woxPDFFormFields>(*pdfDoc_);
}

bool woxPDFDocumentParser::checkPageCount() {
    const int held = countPagesInTree(*pdfDoc_);
    if (!readPagesOfTree(*pdfDoc_, held)) return false;
    setPageCount(pdfDoc_->getNumPages());
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! The /Count of the PDF's page tree is wrong: all %d page(s) that the tree holds are read",
                   held);
    return true;
}

// A file cut short in its last update opens as the revision before it, and one cut short in its body as what the
// library finds by scanning it: either way the pages that the lost end held are not converted, and nothing says so.
void woxPDFDocumentParser::checkFileEnd() {
    bool cutShort = false;
    if (getParseBuffer() && getParseBufferLength() > 0) {
        const auto* bytes = reinterpret_cast<const char*>(getParseBuffer());
        const auto length = static_cast<uint64_t>(getParseBufferLength());
        cutShort = isPDFCutShort(length, [&](uint64_t offset, size_t size) {
            return offset < length ? std::string(bytes + offset, std::min<uint64_t>(size, length - offset)) : "";
        });
    } else if (getFileName()) {
        std::ifstream file(getFileName(), std::ios::binary | std::ios::ate);
        const std::streamoff length = file ? static_cast<std::streamoff>(file.tellg()) : -1;
        if (length <= 0) return;
        cutShort = isPDFCutShort(static_cast<uint64_t>(length), [&](uint64_t offset, size_t size) {
            std::string block(size, '\0');
            file.clear();
            file.seekg(static_cast<std::streamoff>(offset));
            file.read(block.data(), static_cast<std::streamsize>(size));
            block.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
            return block;
        });
    }
    if (!cutShort) return;
    incUnsupportedObjectCount();
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! The PDF is cut short: it does not end with a cross-reference section after its last "
                   "object, so what was written last, such as the pages that an update adds, may be missing");
}

void woxPDFDocumentParser::readOutlinesAndInformation() {
    libraryPages_ = std::make_unique<woxPDFLibraryPages>(*pdfDoc_);
    processOutlines();
    processDocOpenAction();
    letGoOfDestinationNames();
    checkEmbeddedFiles();
    checkForm();
    docInfo_.processInfo(*pdfDoc_);
    docInfo_.processMetaDataStream(*pdfDoc_);
    checkLibraryError("PDFDoc->processMetaDataStream()");
    if (docInfo_.isMetaDataLeftOut()) {
        theResources().countUndrawnObject();
        warnLineAndLog(LogFlag::General, "Warning! The XMP metadata of the PDF take more than %zu MiB and are left out",
                       woxPDFDocInfo::kMaxMetadataBytes >> 20);
    }
    if (getLogStream() && getLogStream()->wants(kPropertyLog)) logDocumentProperties(pdfDoc_.get());

    if (hasDynamicXFAForm(pdfDoc_.get())) {
        throwLibraryError(-1, "Unsupported object (dynamic XFAForm) found, transformation aborted",
                          "PDFDocumentParser::initialize()");
    }
}

// The outputs have no place for the files a PDF carries, such as the XML of an electronic invoice beside its pages.
void woxPDFDocumentParser::checkEmbeddedFiles() {
    Catalog* catalog = pdfDoc_->getCatalog();
    const int files = catalog ? catalog->numEmbeddedFiles() : 0;
    if (files <= 0) return;
    incUnsupportedObjectCount();
    const std::unique_ptr<FileSpec> first = catalog->embeddedFile(0);
    const GooString* name = first && first->isOk() ? first->getFileName() : nullptr;
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! The PDF carries %d embedded file(s), such as \"%s\", which the output leaves out", files,
                   name ? name->c_str() : "");
}

// The library draws the fields of an interactive form as they look, but no output keeps a form that can be filled in.
// A page image drawn whole is a picture of the page, and has no place for what a field does, as for a link.
void woxPDFDocumentParser::checkForm() {
    Catalog* catalog = pdfDoc_->getCatalog();
    if (!catalog || catalog->getFormType() == Catalog::NoForm) return;
    const woxIni& ini = getSettings();
    if (!ini.isCodedOutput() && isRasterOutput(ini.getOutputFormat())) return;
    const Object* form = catalog->getAcroForm();
    if (!form || !form->isDict()) return;
    const Object fields = form->dictLookup("Fields");
    const int count = fields.isArray() ? fields.arrayGetLength() : 0;
    if (count <= 0) return;
    incUnsupportedObjectCount();
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! The PDF holds an interactive form of %d field(s), which the output leaves out: the fields "
                   "are drawn as they look, but cannot be filled in",
                   count);
}

void woxPDFDocumentParser::createPageParser() {
    device_ = std::make_unique<woxIPSOutputDev>(getSettings());
    device_->setLogStreamReference(getLogStream());
    device_->setSFMethodsFactory(getSFMethodsFactory());
    pageParser_ = std::make_unique<woxPDFPageParser>(getSettings());
    pageParser_->setOutputDeviceReference(device_.get());
    pageParser_->setDocumentReference(pdfDoc_.get());
    pageParser_->setSFMethodsFactory(getSFMethodsFactory());
    pageParser_->setLibraryPages(libraryPages_.get());
}

std::unique_ptr<PDFDoc> woxPDFDocumentParser::openDocument() {
    const woxIni& ini = getSettings();
    const std::optional<GooString> owner = passwordOf(ini.getPDFSecurityOwnerPwd());
    const std::optional<GooString> user = passwordOf(ini.getPDFSecurityUserPwd());

    switch (getStreamType()) {
    case woxStream::TYPE_FILE:
        if (isStandardInput(getFileName())) {
            // The library needs to seek, which a pipe cannot.
            setParseBuffer(readStandardInput());
            return openInMemory(*this, owner, user);
        }
        if (!getFileName()) return nullptr;
        return openFile(getFileName(), owner, user);
    case woxStream::TYPE_BUFFER: return openInMemory(*this, owner, user);
    case woxStream::TYPE_STREAM: {
        woxStream* stream = getStream();
        if (!stream) return nullptr;
        if (!stream->isOpen()) stream->open();
        const long size = stream->getDataLen();
        setFileName(stream->getName());
        if (size <= 0) return nullptr;
        woxBytes bytes(static_cast<size_t>(size));
        for (long done = 0; done < size; done += kStreamPiece) {
            stream->getChars(reinterpret_cast<char*>(bytes.data()) + done,
                             static_cast<int>(std::min(kStreamPiece, size - done)));
        }
        setParseBuffer(std::move(bytes));
        return openInMemory(*this, owner, user);
    }
    default: return nullptr;
    }
}

void woxPDFDocumentParser::finalize() {
    xpdf_finalizeLibrary();
    resetErrorState();
    pendingPage_.reset();
    document_.reset();
    pageParser_.reset();
    device_.reset();
    libraryPages_.reset();
    formFields_.reset();
    letGoOfDestinationNames();
    pagesHeldForTheLibrary_.clear();
    pdfDoc_.reset();
    pageNumbers_ = {};
    woxXPDFParams::destroy();
    wox_gdFirstFontCacheShutdown();
    wox_gdFontCacheShutdown();
    errorHandler_.reset();
    initialized_ = false;
}
