#include "core/DataStructures/Streams/woxIOStream.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxDIRLogicalLocation.h"
#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "core/DataStructures/Streams/woxFTPStream.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/common/woxText.h"

namespace {

// What spool transfers leave in front of the carriage control, in this order.
constexpr uint8_t kEbcdicBlank = 0x40;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfFileMark = 0x1A;

/// Messages name the offset of a field's identifier, which stands behind the carriage control and the length.
constexpr long kIdentifierOffset = 3;
constexpr size_t kLongestDescription = 511;

std::unique_ptr<woxStream> streamOn(const woxFTPLogicalLocation& location, const char* fileName) {
    auto stream = std::make_unique<woxFTPStream>(location.getHostName(), location.getUserName(), location.getPassword(),
                                                 location.getPort(), fileName);
    if (const char* directory = location.getStartDirectory()) stream->setProperty(woxStream::PROP_FILE_PATH, directory);
    if (const auto* commands = location.getInitCommands()) {
        for (const std::string& command : *commands) stream->setProperty(woxStream::PROP_COMMAND, command.c_str());
    }
    return stream;
}

std::unique_ptr<woxStream> streamOn(const woxDIRLogicalLocation& location) {
    auto stream = std::make_unique<woxFileStream>(location.getName());
    stream->setFilePath(location.getDirectoryName());
    return stream;
}

bool hasResourceExtension(const woxIni& settings, const char* fileName) {
    const char* const extension = woxUtils::getFileExtension(fileName);
    if (!extension) return false;
    const std::array configured = {settings.getPageSegExtension(),   settings.getOverLayExtension(),
                                   settings.getFormDefExtension(),   settings.getCharSetExtension(),
                                   settings.getCodedFontExtension(), settings.getCodePageExtension()};
    return std::ranges::any_of(configured,
                               [&](const char* known) { return equalsIgnoringCase(orEmpty(known), extension); });
}

/// Reads the extension into `field` and gives its size, with its own length byte.
unsigned readExtension(woxStream& input, woxStructuredField& field) {
    // For a length that is too short even for the introducer this wraps round, and so sets no limit.
    const uint32_t room = field.getSFLength() - kFieldIntroducerSize;
    const unsigned size = room == 0 ? 0 : std::clamp<uint32_t>(input.getByte(), 1, room);
    field.setExtData(input.getBytes(static_cast<int>(size) - 1));
    return size;
}

}  // namespace

woxIOStream::woxIOStream(const char* fileName, const woxIni& settings)
    : stream_(std::make_unique<woxFileStream>(fileName)) {
    stream_->setIfResourceFile(hasResourceExtension(settings, fileName));
}

woxIOStream::woxIOStream(woxByteSpan data) : stream_(std::make_unique<woxBufferStream>(data, false)) {}

woxIOStream::woxIOStream(const char* host, const char* user, const char* password, uint16_t port, const char* fileName)
    : stream_(std::make_unique<woxFTPStream>(host, user, password, port, fileName)) {}

woxIOStream::woxIOStream(const woxLogicalLocation* location) {
    if (location && location->getName()) useLocation(*location, nullptr);
}

void woxIOStream::useLocation(const woxLogicalLocation& location, const char* remoteFileName) {
    switch (location.getType()) {
    case woxLogicalLocation::Type::FTP:
        stream_ = streamOn(static_cast<const woxFTPLogicalLocation&>(location), remoteFileName);
        break;
    case woxLogicalLocation::Type::Directory:
        stream_ = streamOn(static_cast<const woxDIRLogicalLocation&>(location));
        break;
    }
    setName(location.getName());
}

void woxIOStream::initialize() {
    field_.clear();
    fieldOffset_ = 0;
    segmentDumper_ = nullptr;
    revert_ = gapWarned_ = resource_ = spoolStream_ = false;
}

void woxIOStream::openStream() {
    stream().open();
    setIf5A();
}

void woxIOStream::open() {
    if (stream().getType() == woxStream::TYPE_FTP) initialize();
    openStream();
}

void woxIOStream::open(woxByteSpan data) {
    open(std::make_unique<woxBufferStream>(data, false));
}

void woxIOStream::open(std::unique_ptr<woxStream> stream) {
    stream_ = std::move(stream);
    initialize();
    openStream();
}

void woxIOStream::open(woxStream* stream) {
    stream_.reset(stream, [](woxStream*) {});
    initialize();
    openStream();
}

void woxIOStream::open(const char* fileName, bool forWriting, const woxIni& settings) {
    if (!fileName) return;
    auto file = std::make_unique<woxFileStream>();
    file->setName(fileName);
    file->setOperationType(forWriting ? woxFileStream::Operation::Write : woxFileStream::Operation::Read);
    stream_ = std::move(file);
    setIfResoutceFile(settings);
    openStream();
}

void woxIOStream::open(const woxLogicalLocation* location, const char* remoteFileName) {
    if (!location || !location->getName()) return;
    useLocation(*location, remoteFileName);
    openStream();
}

void woxIOStream::close() {
    if (stream_) stream_->close();
}

void woxIOStream::set5A(bool flag) {
    if (stream_) stream_->set5A(flag);
}

void woxIOStream::setIfResoutceFile(const woxIni& settings) {
    resource_ = hasResourceExtension(settings, getName());
    stream_->setIfResourceFile(resource_);
}

woxStructuredField* woxIOStream::getSFIBlock() {
    if (std::exchange(revert_, false)) return &field_;

    fieldOffset_ += field_.getSFLength();
    field_.clear();
    field_.setOffsetInFile(fieldOffset_);

    woxStream& input = stream();
    // A check-out stream knows of a document's carriage control only once it has fetched that document.
    input.peek();
    if (input.is5A()) readCarriageControl(input);

    const uint16_t length = input.getShort();
    field_.setSFTypeID(getSFTypeID());
    field_.setSFLength(length);
    field_.setFlag(input.getByte());
    field_.setSeqNo(input.getSignedShort());

    unsigned headerSize = kFieldIntroducerSize;
    if (field_.getFlag() & kFieldExtensionFlag) {
        headerSize += readExtension(input, field_);
    } else {
        field_.setExtLength(0);
    }
    field_.readSFData(input, length > headerSize ? length - headerSize : 0);

    if (!field_.isValidSFType()) {
        throwMessage(woxMessage(WarningId::InvalidField).fatal(), getStreamInfoMsg(),
                     field_.getOffsetInFile() + length - kIdentifierOffset, field_.getSFTypeID());
    }
    return &field_;
}

void woxIOStream::readCarriageControl(woxStream& input) {
    const auto next = [&] {
        const uint8_t byte = input.getByte();
        ++fieldOffset_;
        return byte;
    };

    uint8_t byte = next();
    if (byte != kFieldCarriageControl) [[unlikely]] {
        const bool blanks = byte == kEbcdicBlank;
        while (byte == kEbcdicBlank) byte = next();
        const bool lineEnd = byte == kCarriageReturn && input.getByte() == kLineFeed;
        if (lineEnd) {
            ++fieldOffset_;
            byte = next();
        }
        if (byte == kEndOfFileMark) byte = next();

        if (blanks || lineEnd) warnOfGap(blanks, lineEnd);
        if (byte != kFieldCarriageControl) {
            throwMessage(ErrorId::FieldIntroducerMissing, getStreamInfoMsg(),
                         field_.getOffsetInFile() + kIdentifierOffset);
        }
    }
    field_.setAfp(true);
}

void woxIOStream::warnOfGap(bool blanks, bool lineEnd) {
    if (std::exchange(gapWarned_, true)) return;
    if (blanks && lineEnd) {
        logLine(LogFlag::Detail, "Warning! This file has carriage return & spaces information");
        printUnlessQuiet("Warning! This file has a carriage return and space information\n");
    } else if (blanks) {
        warnLineAndLog(LogFlag::Detail, "Warning! This file has space information");
    } else {
        warnLineAndLog(LogFlag::Detail, "Warning! This file has carriage return information");
    }
}

uint16_t woxIOStream::getSFTypeID() {
    if (getByte() != kFieldClassCode) {
        throwMessage(woxMessage(WarningId::InvalidModcaId).fatal(), getStreamInfoMsg(), getCurrentFileOffset());
    }
    return getShort();
}

long woxIOStream::getCurrentFileOffset() const {
    return field_.getOffsetInFile() + field_.getSFLength() - std::ssize(field_.unreadBytes()) - kIdentifierOffset;
}

std::string woxIOStream::getStreamInfoMsg() const {
    if (!stream_) return {};
    const auto shown = [](const char* text) { return text ? text : "NULL"; };

    std::string description;
    switch (stream_->getType()) {
    case woxStream::TYPE_BUFFER: description = "Name=BufferStream"; break;
    case woxStream::TYPE_FILE: description = formatText("Filename=%s", shown(getName())); break;
    case woxStream::TYPE_FTP:
        description = formatText("Host Name=%s File Name=%s", shown(getProperty(woxStream::PROP_HOST_NAME)),
                                 shown(getProperty(woxStream::PROP_FILE_NAME)));
        break;
    default: break;
    }
    return description.substr(0, kLongestDescription);
}

void woxIOStream::raiseNoStream() {
    throwMessage(ErrorId::NullDataBuffer);
}

woxStream& woxIOStream::namedStream() const {
    if (!stream_) throwMessage(ErrorId::InvalidAfpFile);
    return *stream_;
}
