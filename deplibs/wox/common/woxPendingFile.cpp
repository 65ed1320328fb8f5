#include "deplibs/wox/common/woxPendingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A temporary name keeps this much of the final one, so that it stays within the limit of a name.
constexpr size_t kKeptNameLength = 200;
constexpr int kMostNameTries = 1000;

std::atomic<unsigned> nextNumber{0};
thread_local woxPendingSet* openSet = nullptr;

std::string temporaryNameFor(const std::string& path, unsigned number) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(0, nameStart) + ".";
    name.append(path, nameStart, kKeptNameLength);
    return name.append(".").append(std::to_string(getpid())).append("-").append(std::to_string(number)) + ".part";
}

int openFlagsOf(const char* mode) {
    return (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
}

bool isStream(const struct stat& status) {
    return S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode);
}

/// Whether the name is a stream, or a link to one, that this user or the system put there. A link or a pipe that
/// another user made in a shared directory is replaced: written into, it would hand the output to that user or
/// write it into a device of their choosing.
bool leadsToStream(const std::string& path, const struct stat& status) {
    const bool trusted = woxPendingFile::isTrustedOwner(status.st_uid, geteuid());
    struct stat target {};
    return trusted &&
           (isStream(status) || (S_ISLNK(status.st_mode) && stat(path.c_str(), &target) == 0 && isStream(target)));
}

/// Opens the stream at that name for writing. Nothing, with the reason in `errno`, when it cannot be opened; nothing
/// with `replace` set when what is there now is no stream (a link changed since it was looked at).
woxFileHandle openStream(const std::string& path, const char* mode, bool& replace) {
    const int descriptor = open(path.c_str(), (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    replace = fstat(descriptor, &status) == 0 && !isStream(status);
    woxFileHandle file(replace ? nullptr : fdopen(descriptor, mode));
    if (!file) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace

std::optional<woxPendingFile> woxPendingFile::create(const std::string& path, const char* mode) {
    struct stat status {};
    const bool exists = lstat(path.c_str(), &status) == 0;
    if (exists && leadsToStream(path, status)) {
        bool replace = false;
        woxFileHandle file = openStream(path, mode, replace);
        if (file) return woxPendingFile(path, {}, std::move(file));
        if (!replace) return std::nullopt;
        status = {};
    }
    // A file that is replaced keeps its permissions; a link gives way to a file of our own.
    const bool keepsPermissions = exists && S_ISREG(status.st_mode);
    const mode_t permissions = keepsPermissions ? status.st_mode & 07777 : 0666;
    const woxUnfinished::Hold held;
    for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
        std::string temporary = temporaryNameFor(path, nextNumber++);
        const int descriptor = open(temporary.c_str(), openFlagsOf(mode), permissions);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (keepsPermissions) static_cast<void>(fchmod(descriptor, permissions));
        woxFileHandle file(fdopen(descriptor, mode));
        if (!file) {
            const int error = errno;
            ::close(descriptor);
            unlink(temporary.c_str());
            errno = error;
            return std::nullopt;
        }
        woxUnfinished::add(temporary);
        return woxPendingFile(path, std::move(temporary), std::move(file));
    }
    errno = EEXIST;
    return std::nullopt;
}

woxPendingFile::woxPendingFile(std::string path, std::string temporaryPath, woxFileHandle file)
    : path_(std::move(path)), temporaryPath_(std::move(temporaryPath)), file_(std::move(file)) {}

woxPendingFile::woxPendingFile(woxPendingFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporaryPath_(std::exchange(other.temporaryPath_, {})),
      file_(std::move(other.file_)) {}

woxPendingFile& woxPendingFile::operator=(woxPendingFile&& other) noexcept {
    if (this == &other) return *this;
    discard();
    path_ = std::move(other.path_);
    temporaryPath_ = std::exchange(other.temporaryPath_, {});
    file_ = std::move(other.file_);
    return *this;
}

woxPendingFile::~woxPendingFile() {
    discard();
}

bool woxPendingFile::commit() {
    if (!file_) {
        errno = EBADF;
        return false;
    }
    if (close()) {
        if (openSet && !temporaryPath_.empty()) {
            openSet->files_.push_back(std::move(*this));
            return true;
        }
        if (rename()) return true;
    }
    const int reason = errno;
    discard();
    errno = reason;
    return false;
}

bool woxPendingFile::close() {
    const bool failedEarlier = std::ferror(file_.get()) != 0;
    const int error = errno;
    const bool closed = std::fclose(file_.release()) == 0;
    if (closed && failedEarlier) errno = error != 0 ? error : EIO;
    return closed && !failedEarlier;
}

bool woxPendingFile::rename() {
    if (!temporaryPath_.empty() && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) return false;
    woxUnfinished::forget(std::exchange(temporaryPath_, {}));
    return true;
}

void woxPendingFile::discard() {
    file_.reset();
    if (temporaryPath_.empty()) return;
    unlink(temporaryPath_.c_str());
    woxUnfinished::forget(std::exchange(temporaryPath_, {}));
}

namespace {

/// An exclusive lock on a directory while it lives; none where the directory cannot be opened or locked, as on some
/// network file systems, which leaves the renames as they would be without it.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& directory)
        : descriptor_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

private:
    int descriptor_;
};

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

woxPendingSet::woxPendingSet() : outer_(openSet) {
    openSet = this;
}

woxPendingSet::~woxPendingSet() {
    if (open_) openSet = outer_;
}

bool woxPendingSet::commit(const std::string& mainPath) {
    openSet = outer_;
    open_ = false;
    std::vector<woxPendingFile> files = std::move(files_);
    // Not the ranges form, whose subrange clang 14 cannot instantiate with libstdc++ 12.
    std::stable_partition(files.begin(), files.end(),
                          [&](const woxPendingFile& file) { return file.path() != mainPath; });
    if (outer_) {
        std::ranges::move(files, std::back_inserter(outer_->files_));
        return true;
    }
    if (files.empty()) return true;
    const DirectoryLock locked(directoryOf(files.back().path()));
    const woxUnfinished::Hold held;
    for (size_t later = 1; later < files.size(); ++later) unlink(files[later].path().c_str());
    for (woxPendingFile& file : files) {
        if (file.rename()) continue;
        const int reason = errno;
        files.clear();
        errno = reason;
        return false;
    }
    return true;
}

std::string woxPendingSet::whereIs(const std::string& path) {
    for (const woxPendingSet* set = openSet; set; set = set->outer_) {
        for (const woxPendingFile& file : set->files_) {
            if (file.path() == path) return file.temporaryPath();
        }
    }
    return path;
}

namespace {

// A handler may neither lock nor allocate, so what it walks is a table of slots that are filled and emptied
// atomically. The table grows outside the handler by blocks, each twice the size of all before it, which are never
// moved or freed: a handler that comes in while a block is added sees either the table before or after. Adding and
// forgetting go through an index by name under a lock, which the handler never takes.
constexpr size_t kFirstBlockSlots = 4096;
constexpr size_t kMostBlocks = 24;
using Slot = std::atomic<char*>;
constinit std::array<Slot, kFirstBlockSlots> firstBlock{};
constinit std::array<std::atomic<Slot*>, kMostBlocks> blocks{firstBlock.data()};
constinit std::atomic<size_t> slotsInUse{0};  ///< No slot at or beyond this one has been filled.

constexpr size_t blockSlots(size_t block) {
    return kFirstBlockSlots << block;
}

/// The slot of that number, counted over the blocks in order; the block must be there.
Slot& slotAt(size_t number) noexcept {
    const size_t block = static_cast<size_t>(std::bit_width(number / kFirstBlockSlots + 1)) - 1;
    return blocks[block].load()[number - (blockSlots(block) - kFirstBlockSlots)];
}

/// The names on the list and the free slots below `slotsInUse`, kept outside the table for the callers only.
struct Index {
    std::mutex lock;
    std::unordered_multimap<std::string_view, size_t> slotsByName;
    std::vector<size_t> freeSlots;
    size_t capacity = kFirstBlockSlots;
    size_t blockCount = 1;
    size_t diskChecks = 0;
};

Index& theIndex() {
    static Index* const index = new Index;  // lives on while exit handlers and signals may still use the list
    return *index;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kDeepestDirectory = 16;

/// The layout of the records that getdents64 fills.
struct DirectoryEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void removeEntry(int directory, const char* name, int depth) noexcept;

/// Only calls that are safe in a signal handler: no opendir, which allocates.
void removeContents(int directory, int depth) noexcept {
    alignas(8) char buffer[4096];
    // Removing entries while reading the directory may skip some, so read it again until nothing is left.
    for (int pass = 0; pass < 8; ++pass) {
        bool removedAny = false;
        lseek(directory, 0, SEEK_SET);
        for (long count; (count = syscall(SYS_getdents64, directory, buffer, sizeof buffer)) > 0;) {
            for (long at = 0; at < count;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
                at += entry->length;
                if (isDotOrDotDot(entry->name)) continue;
                removeEntry(directory, entry->name, depth);
                removedAny = true;
            }
        }
        if (!removedAny) return;
    }
}

void removeEntry(int directory, const char* name, int depth) noexcept {
    if (unlinkat(directory, name, 0) == 0 || (errno != EISDIR && errno != EPERM) || depth >= kDeepestDirectory) return;
    const int inner = openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) return;
    removeContents(inner, depth + 1);
    close(inner);
    unlinkat(directory, name, AT_REMOVEDIR);
}

constexpr size_t kPartDirectories = 64;
std::array<std::atomic<char*>, kPartDirectories> partDirectories{};

/// The decimal digits of the process id, written without allocating.
size_t processDigits(char* digits, size_t size) {
    char reversed[24];
    size_t count = 0;
    for (unsigned long id = static_cast<unsigned long>(getpid()); count == 0 || id != 0; id /= 10) {
        reversed[count++] = static_cast<char>('0' + id % 10);
    }
    if (count >= size) return 0;
    for (size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    digits[count] = '\0';
    return count;
}

/// Whether a name is ".NAME.PID.part" or ".NAME.PID-N.part" of this process.
bool isOwnPart(const char* name, const char* digits, size_t digitCount) {
    constexpr char kEnd[] = ".part";
    const size_t length = std::strlen(name), endLength = sizeof kEnd - 1;
    if (name[0] != '.' || length < endLength + digitCount + 3 || std::strcmp(name + length - endLength, kEnd) != 0) {
        return false;
    }
    size_t stem = length - endLength;  // after the process id, or after its "-N"
    size_t numberStart = stem;
    while (numberStart > 0 && name[numberStart - 1] >= '0' && name[numberStart - 1] <= '9') --numberStart;
    if (numberStart > 0 && name[numberStart - 1] == '-') stem = numberStart - 1;
    return stem > digitCount + 1 && name[stem - digitCount - 1] == '.' &&
           std::strncmp(name + stem - digitCount, digits, digitCount) == 0;
}

void removeOwnParts(const char* path) noexcept {
    char digits[24];
    const size_t digitCount = processDigits(digits, sizeof digits);
    const int directory = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || digitCount == 0) {
        if (directory >= 0) close(directory);
        return;
    }
    alignas(8) char buffer[4096];
    for (long count; (count = syscall(SYS_getdents64, directory, buffer, sizeof buffer)) > 0;) {
        for (long at = 0; at < count;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            at += entry->length;
            if (isOwnPart(entry->name, digits, digitCount)) unlinkat(directory, entry->name, 0);
        }
    }
    close(directory);
}

extern "C" void removeAndStop(int signal) {
    woxUnfinished::removeAll();
    // The handler was reset on entry, and the signal is not held back within it: this ends the program.
    raise(signal);
}

}  // namespace

namespace {

/// Called from destructors too, so it does not throw: a slot that cannot be noted as free is not used again.
void freeSlot(Index& index, size_t slot, char* held) noexcept {
    slotAt(slot).store(nullptr);
    std::free(held);
    try {
        index.freeSlots.push_back(slot);
    } catch (const std::bad_alloc&) {
    }
}

/// Temporary files that were kept are removed by their users, who need not say so: their slots are taken back when
/// the table is full. Gives the number of slots freed.
size_t forgetRemovedFiles(Index& index) {
    size_t freed = 0;
    const size_t inUse = slotsInUse.load();
    for (size_t slot = 0; slot < inUse; ++slot) {
        char* held = slotAt(slot).load();
        if (!held) continue;
        struct stat status {};
        ++index.diskChecks;
        if (lstat(held, &status) == 0 || errno != ENOENT) continue;
        const auto [first, last] = index.slotsByName.equal_range(held);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == slot) {
                index.slotsByName.erase(entry);
                break;
            }
        }
        freeSlot(index, slot, held);
        ++freed;
    }
    return freed;
}

/// Adds a block when less than half of a full table could be taken back, so that the checks on disk cost no more
/// than a few for each name that is added.
bool makeRoom(Index& index) {
    if (forgetRemovedFiles(index) >= index.capacity / 2) return true;
    if (index.blockCount == kMostBlocks) return !index.freeSlots.empty();
    auto* block = new (std::nothrow) Slot[blockSlots(index.blockCount)]();
    if (!block) return !index.freeSlots.empty();
    blocks[index.blockCount].store(block);
    index.capacity += blockSlots(index.blockCount++);
    return true;
}

size_t takeSlot(Index& index) {
    if (!index.freeSlots.empty()) {
        const size_t slot = index.freeSlots.back();
        index.freeSlots.pop_back();
        return slot;
    }
    return slotsInUse.load();
}

}  // namespace

woxUnfinished::Hold::Hold() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

woxUnfinished::Hold::~Hold() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void woxUnfinished::add(const std::string& path) {
    const int error = errno;
    Index& index = theIndex();
    const std::lock_guard locked(index.lock);
    // Without memory the file is only not removed by a signal, as before a table that could grow.
    std::unique_ptr<char, decltype(&std::free)> copy(strdup(path.c_str()), &std::free);
    try {
        if (copy && (!index.freeSlots.empty() || slotsInUse.load() < index.capacity || makeRoom(index))) {
            const size_t slot = takeSlot(index);
            index.slotsByName.emplace(copy.get(), slot);
            // The name is in its slot before the handler is told to look that far.
            slotAt(slot).store(copy.release());
            if (slot >= slotsInUse.load()) slotsInUse.store(slot + 1);
        }
    } catch (const std::bad_alloc&) {
    }
    errno = error;
}

void woxUnfinished::forget(const std::string& path) {
    if (path.empty()) return;
    Index& index = theIndex();
    const std::lock_guard locked(index.lock);
    const auto entry = index.slotsByName.find(path);
    if (entry == index.slotsByName.end()) return;
    const size_t slot = entry->second;
    index.slotsByName.erase(entry);
    freeSlot(index, slot, slotAt(slot).load());
}

size_t woxUnfinished::diskChecks() {
    Index& index = theIndex();
    const std::lock_guard locked(index.lock);
    return index.diskChecks;
}

void woxUnfinished::addPartsOf(const std::string& directory) {
    if (directory.empty()) return;
    for (std::atomic<char*>& slot : partDirectories) {
        const char* held = slot.load();
        if (held && directory == held) return;
    }
    char* copy = strdup(directory.c_str());
    if (!copy) return;
    for (std::atomic<char*>& slot : partDirectories) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(copy);
}

void woxUnfinished::removeParts() noexcept {
    for (std::atomic<char*>& slot : partDirectories) {
        if (const char* directory = slot.load()) removeOwnParts(directory);
    }
}

void woxUnfinished::removeAll() noexcept {
    removeParts();
    const size_t inUse = slotsInUse.load();
    for (size_t slot = 0; slot < inUse; ++slot) {
        // The entry stays: a handler may not free it, and its owner takes it off as ever.
        if (const char* path = slotAt(slot).load()) removeEntry(AT_FDCWD, path, 0);
    }
}

void woxUnfinished::removeOnStopSignals() {
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        // The other stop signals wait while the files are removed.
        struct sigaction action {};
        action.sa_handler = removeAndStop;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (const int other : kStopSignals) {
            if (other != signal) sigaddset(&action.sa_mask, other);
        }
        sigaction(signal, &action, nullptr);
    }
}

bool woxPendingFile::isTrustedOwner(uid_t owner, uid_t user) {
    return owner == user || owner == 0;
}
