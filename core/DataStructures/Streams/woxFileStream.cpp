#include "core/DataStructures/Streams/woxFileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxTempFile.h"

namespace {

constexpr size_t kChunkSize = 64 * 1024;
constexpr char kStandardInput[] = "stdin";
constexpr char kStandardOutput[] = "stdout";

std::optional<long> regularFileSize(std::FILE* file) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status.st_size;
}

/// Fewer bytes than asked for only at the end of the file.
size_t readBlock(std::FILE* file, std::span<uint8_t> block, const char* name) {
    const size_t count = std::fread(block.data(), 1, block.size(), file);
    if (count < block.size() && std::ferror(file)) throwMessage(ErrorId::StreamReadFailed, name, std::strerror(errno));
    return count;
}

[[noreturn]] void raiseWriteFailed(const char* name) {
    throwMessage(ErrorId::StreamWriteFailed, name, std::strerror(errno));
}

/// A pipe can be read once, and the format is told from its first bytes before the parser reads it whole: the copy
/// serves every stream of standard input for as long as standard input is that pipe.
std::FILE* copyOfStandardInput() {
    struct Copy {
        dev_t device = 0;
        ino_t inode = 0;
        woxFileHandle file;
    };
    static Copy copy;
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) == 0 && copy.file && copy.device == status.st_dev && copy.inode == status.st_ino) {
        return copy.file.get();
    }
    const char* const directory = woxTempFile::defaultDirectory();
    woxFileHandle written = woxTempFile::createUnnamed(directory);
    if (!written) raiseWriteFailed(directory);
    woxBytes block(kChunkSize);
    while (const size_t count = readBlock(stdin, block, kStandardInput)) {
        if (std::fwrite(block.data(), 1, count, written.get()) != count) raiseWriteFailed(directory);
    }
    if (std::fflush(written.get()) != 0) raiseWriteFailed(directory);
    copy = {status.st_dev, status.st_ino, std::move(written)};
    return copy.file.get();
}

}  // namespace

woxFileStream::woxFileStream() : operation_(Operation::Write) {}

woxFileStream::woxFileStream(const char* name) : operation_(Operation::Read) {
    setName(name);
    initialize();
}

void woxFileStream::initialize() {
    setDataLen(woxUtils::getFileSize(getName()));
    setIfResourceFile(false);
}

void woxFileStream::setName(const char* name) {
    if (!name) printUnlessQuiet("Warning! Null Input File Name");
    woxStream::setName(name);
    nameIsExpanded_ = false;
}

void woxFileStream::setProperty(woxPropertyName name, const char* value) {
    switch (name) {
    case PROP_FILE_PATH: return setFilePath(value);
    case PROP_FILE_EXTENSION: return setFileExtension(value);
    case PROP_FILE_PATH_SUFFIX: return setFilePathSuffix(value);
    default: return;
    }
}

void woxFileStream::open() {
    if (isOpen()) return;
    if (operation_ == Operation::Read) openRead();
    if (operation_ == Operation::Write) openWrite();
    setOpen(true);
}

void woxFileStream::openRead() {
    if (warnIfOpen()) return;
    if (isNamed(kStandardInput)) {
        openStandardInput();
    } else {
        expandName();
        openFile("rb");
    }
    setDataLen(regularFileSize(file_).value_or(0));
}

void woxFileStream::openWrite() {
    if (warnIfOpen()) return;
    if (isNamed(kStandardOutput)) {
        file_ = stdout;
        return;
    }
    if (path_ && pathSuffix_ && !woxUtils::isDirectory(directory().c_str()) && createOutputDirectory() < 0) {
        throwMessage(woxMessage(ErrorId::FileOpenFailed).recoverable().unlogged(), getName(),
                     "Unable to make output sub directories");
    }
    expandName();
    pending_ = woxPendingFile::create(orEmpty(getName()));
    if (!pending_) raiseWriteFailed(getName());
    file_ = pending_->file();
}

bool woxFileStream::warnIfOpen() const {
    if (file_) printUnlessQuiet("Warning! Input File %s already opened", getName());
    return file_ != nullptr;
}

void woxFileStream::openStandardInput() {
    // The parsers go back in their input and ask for its length, and a pipe allows neither.
    file_ = regularFileSize(stdin) ? stdin : copyOfStandardInput();
    seek(0);
}

void woxFileStream::openFile(const char* mode) {
    ownedFile_.reset(std::fopen(orEmpty(getName()), mode));
    file_ = ownedFile_.get();
    if (!file_) {
        throwMessage(woxMessage(ErrorId::FileOpenFailed).recoverable().unlogged(), getName(), std::strerror(errno));
    }
}

std::string woxFileStream::directory() const {
    std::string directory(path_.view());
    woxUtils::checkAndAddSlash(directory) += pathSuffix_.view();
    return woxUtils::checkAndAddSlash(directory);
}

void woxFileStream::expandName() {
    if (!path_ || nameIsExpanded_) return;
    std::string name = directory() + orEmpty(getName());
    if (extension_) name.append(".").append(extension_.view());
    setName(name.c_str());
    nameIsExpanded_ = true;
}

int woxFileStream::createOutputDirectory() {
    if (pathSuffix_.isNullOrEmpty()) return -1;
    if (!woxUtils::isDirectory(path_.get()) || !woxUtils::isWritable(path_.get())) return -1;

    std::string directory(path_.view());
    for (std::string_view rest = pathSuffix_.view(); !rest.empty();) {
        const std::string_view component = rest.substr(0, rest.find('/'));
        rest.remove_prefix(std::min(component.size() + 1, rest.size()));
        if (component.empty()) continue;
        woxUtils::checkAndAddSlash(directory) += component;
        if (const int result = woxUtils::makeDirectory(directory.c_str()); result < 0) return result;
    }
    return 0;
}

void woxFileStream::close() {
    setOpen(false);
    if (!file_) return;
    woxStream::setOffset(0);
    chunkStart_ = chunkEnd_ = 0;

    std::FILE* const file = std::exchange(file_, nullptr);
    if (operation_ != Operation::Write) return ownedFile_.reset();
    const bool written = pending_ ? pending_->commit() : std::fflush(file) == 0;
    pending_.reset();
    if (!written) raiseWriteFailed(getName());
}

void woxFileStream::requireFile() const {
    if (!file_) throwMessage(ErrorId::NullFilePointer);
}

void woxFileStream::seek(long offset) {
    if (std::fseek(file_, offset, SEEK_SET) != 0) throwMessage(ErrorId::SeekFailed, getName() ? getName() : "NULL");
    dropWindow();
    chunkStart_ = chunkEnd_ = offset;
}

bool woxFileStream::readChunk() {
    if (!chunk_) chunk_ = std::make_unique_for_overwrite<uint8_t[]>(kChunkSize);
    dropWindow();
    chunkStart_ = chunkEnd_;
    chunkEnd_ += static_cast<long>(readBlock(file_, {chunk_.get(), kChunkSize}, getName()));
    return chunkEnd_ > chunkStart_;
}

void woxFileStream::fetchData() {
    requireFile();
    if (!readChunk()) throwMessage(InfoId::EndOfSpool, getName());
    renumberOffset(chunkStart_);
}

woxByteSpan woxFileStream::nextWindow() {
    if (!isInChunk(getOffset())) {
        requireFile();
        if (getOffset() != chunkEnd_) seek(getOffset());
        fetchData();
    }
    return {chunk_.get() + (getOffset() - chunkStart_), static_cast<size_t>(chunkEnd_ - getOffset())};
}

void woxFileStream::setOffset(long offset) {
    requireFile();
    woxStream::setOffset(std::max(offset, 0L));
    if (operation_ == Operation::Read) {
        peek();
    } else {
        seek(getOffset());
    }
}

void woxFileStream::setIf5A() {
    if (operation_ == Operation::Write) return;
    if (!file_) throwMessage(ErrorId::InputStreamOpenFailed);
    if (!isInChunk(0)) {
        seek(0);
        if (!readChunk()) throwMessage(ErrorId::FileEmpty, getName());
    }
    if (chunk_[0] == kFieldCarriageControl) set5A(true);
    setOffset(getOffset());
}

void woxFileStream::read() {
    requireFile();
    data_.clear();
    if (getDataLen() == 0) return;

    seek(0);
    woxBytes data(getDataLen());
    data.resize(readBlock(file_, data, getName()));
    chunkStart_ = chunkEnd_ = static_cast<long>(data.size());
    if (data.empty()) throwMessage(InfoId::EndOfSpool, getName());
    setDataLen(static_cast<long>(data.size()));
    data_ = std::move(data);
}

void woxFileStream::setData(woxByteSpan data) {
    data_ = woxBytes(data.begin(), data.end());
    setDataLen(static_cast<long>(data_.size()));
    if (!data_.empty()) setOffset(0);
}

void woxFileStream::write(woxByteSpan bytes) {
    if (bytes.empty()) return;
    requireFile();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) raiseWriteFailed(getName());
}
