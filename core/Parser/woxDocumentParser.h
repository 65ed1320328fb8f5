#pragma once

#include <cstdint>
#include <memory>

#include "core/DataStructures/Streams/woxStream.h"
#include "core/Parser/woxParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxDocument;
class woxIni;
class woxLogicalLocation;
class woxPageSink;
class woxSFMethodsFactory;

/// Why a parser returned a document, or none. The driver ends documents and files by it.
enum class ParserStatus : uint32_t {
    None = 0,
    InProgress = 0x01,
    PageComplete = 0x02,
    DocumentComplete = 0x04,  ///< at an index, or where the script said
    DocumentEnded = 0x08,     ///< at its end in the input; also before the first document
    PageLimit = 0x10,
    EndOfInput = 0x20,
    Failed = 0x40,
    DocumentLimit = 0x80,
};
WOX_FLAG_ENUM(ParserStatus);

/// The base of the parsers that turn one input into documents.
///
/// It takes the settings it is given, or those of the service pool, and the pool's log when it is made. Each brings the
/// reader `pmIOStream` with it, so only one may be in use at a time. When it ends it takes the pool's coordinate system
/// and font mappers along, so that the next input gets fresh ones.
class woxDocumentParser : public virtual woxParser {
public:
    /// Reads the settings of the service pool.
    woxDocumentParser();
    explicit woxDocumentParser(const woxIni& settings);
    ~woxDocumentParser() override;

    /// The settings that the parser and the helpers it builds read. They must outlive it.
    const woxIni& getSettings() const { return settings_; }

    /// Null when there is no further document.
    virtual std::unique_ptr<woxDocument> parseFirst(woxPageSink* driver);
    virtual std::unique_ptr<woxDocument> parseNext(woxPageSink* driver);

    // ---- The input

    const char* getFileName() const { return fileName_.get(); }
    /// Null clears the name and is reported.
    void setFileName(const char* name);
    const char* getFilePath() const { return filePath_.get(); }
    void setFilePath(const char* path) { filePath_ = path; }
    Type getSpoolType() const { return spoolType_; }
    void setSpoolType(Type type) { spoolType_ = type; }
    woxStream::Type getStreamType() const { return streamType_; }
    void setStreamType(woxStream::Type type) { streamType_ = type; }

    /// Borrowed. The setter ignores null.
    woxStream* getStream() const { return stream_; }
    void setStream(woxStream* stream) {
        if (stream) stream_ = stream;
    }
    woxLogicalLocation* getLogicalLocation() const { return logicalLocation_; }
    void setLogicalLocation(woxLogicalLocation* location) { logicalLocation_ = location; }

    const unsigned char* getParseBuffer() const { return parseBuffer_; }
    long getParseBufferLength() const { return parseBufferLength_; }
    /// Borrows the bytes. Null clears the length too.
    void setParseBuffer(const unsigned char* buffer, long length);
    /// Keeps the bytes for as long as the parser lasts, or until it is given others in this way.
    void setParseBuffer(woxBytes input);

    // ---- Progress

    ParserStatus getParserStatus() const { return status_; }
    void setParserStatus(ParserStatus status) { status_ = status; }
    bool isException() const { return exception_; }
    void setException(bool occurred) { exception_ = occurred; }
    bool isMediumMapInvoked() const { return mediumMapInvoked_; }
    void setMediumMapInvoked(bool invoked) { mediumMapInvoked_ = invoked; }

    long getPageCount() const { return pageCount_; }
    void setPageCount(long count) { pageCount_ = count; }
    /// Call it after counting a page. Raises I022 when that is one more than "PageParse" or "EndingPage" allows.
    void checkUserReqPages() const;

    /// Objects that were skipped. Any at all make the exit status 2.
    int getUnsupportedObjectCount() const { return unsupportedObjectCount_; }
    void setUnsupportedObjectCount(int count) { unsupportedObjectCount_ = count; }
    void incUnsupportedObjectCount() { ++unsupportedObjectCount_; }

    /// Makes the index of the page group that is named like the document one of the current document's.
    void retrieveCurrentDocIndex(const woxDocument* document);

    /// The driver's; null without a script.
    woxSFMethodsFactory* getSFMethodsFactory() const { return scriptFactory_; }
    void setSFMethodsFactory(woxSFMethodsFactory* factory) { scriptFactory_ = factory; }

    // ---- The log of the input

    /// The list goes into the log: pass `woxIni::getCommandLineArguments`, which holds no passwords.
    const char* getParmList() const { return parameters_.get(); }
    void setParmList(const char* parameters) { parameters_ = parameters; }
    /// Opens the log as the configuration says, and writes its header.
    void initializeLog();
    void openLogFile();

protected:
    woxPageSink* getDriver() const { return driver_; }
    void setDriver(woxPageSink* driver) { driver_ = driver; }

private:
    const woxIni& settings_;
    std::unique_ptr<woxIOStream> reader_;
    woxNullableText fileName_;
    woxNullableText filePath_;
    Type spoolType_ = Type::None;
    woxStream::Type streamType_{};
    woxStream* stream_ = nullptr;
    woxLogicalLocation* logicalLocation_ = nullptr;
    const unsigned char* parseBuffer_ = nullptr;
    long parseBufferLength_ = 0;
    woxBytes keptInput_;

    ParserStatus status_ = ParserStatus::None;
    bool exception_ = false;
    bool mediumMapInvoked_ = false;
    long pageCount_ = 0;
    int unsupportedObjectCount_ = 0;
    woxSFMethodsFactory* scriptFactory_ = nullptr;
    woxPageSink* driver_ = nullptr;
    woxNullableText parameters_;
};
