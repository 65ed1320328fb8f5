#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"

class woxPendingSet;

/// An output file that is written under a temporary name in its own directory and renamed to its name only when it
/// is complete, so that a run that stops, however it stops, leaves under that name either the earlier file or a
/// whole new one. The temporary name starts with a dot and ends in ".part". Until the file is complete it is on the
/// list of unfinished files (`woxUnfinished`), which a stopped program removes.
///
/// A symbolic link at the name is replaced, never followed: whoever may write into an output directory must not
/// make a run write a file elsewhere. Only a name that stands for a stream (a character device or a pipe, itself or
/// through a link) is written in place, when this user or the system put it there: it holds no file to replace, and
/// is not ours to remove.
class woxPendingFile {
public:
    /// Opens the temporary file with the C mode ("wb", "wb+"); nothing, with the reason in `errno`, on failure.
    static std::optional<woxPendingFile> create(const std::string& path, const char* mode = "wb");
    /// Whether a stream, or a link to one, that `owner` put at an output's name is written into by `user`: only
    /// one of their own or of the system's; another user's is replaced.
    static bool isTrustedOwner(uid_t owner, uid_t user);

    woxPendingFile(woxPendingFile&& other) noexcept;
    woxPendingFile& operator=(woxPendingFile&& other) noexcept;
    /// Removes the temporary file unless it was committed.
    ~woxPendingFile();

    std::FILE* file() const { return file_.get(); }
    /// The name the file gets when it is complete.
    const std::string& path() const { return path_; }
    /// Where the bytes are written until then.
    const std::string& temporaryPath() const { return temporaryPath_; }

    /// Closes the file and gives it its name. False, with the reason in `errno`, when a write, the close or the
    /// rename failed: the temporary file is then removed. While a `woxPendingSet` is open on this thread, a file
    /// that closes whole goes to that set, which names it with the others.
    [[nodiscard]] bool commit();
    /// Closes and removes the temporary file.
    void discard();

private:
    friend class woxPendingSet;
    woxPendingFile(std::string path, std::string temporaryPath, woxFileHandle file);
    /// Closes the file and checks that every write reached it; the temporary file stays. False, with the reason in
    /// `errno`, when it did not.
    bool close();
    bool rename();

    std::string path_;
    std::string temporaryPath_;  ///< Empty when the file is written in place.
    woxFileHandle file_;
};

/// Files that belong together, as a print file and the resource file beside it, a page and its pictures, or a
/// document and its index file, which get their names as one: a reader of the names never finds one file of a set
/// beside one of another, whichever runs of those names write them at once.
///
/// While the set is open on a thread, every `woxPendingFile` that is committed there closes and waits in the set, and
/// a set opened within it joins it when committed. `commit` then names the files in the order they came, the main
/// file last, and before the first rename it removes the earlier files of every name but the first: each file appears
/// only once all those it comes after are there, so that no main file is there to be read with the companions of
/// another run, and a run that is killed in between leaves companions without their main file, never a mixed set.
/// Runs that name sets in one directory take turns: each holds a lock on the directory of the last file from the
/// first rename to the last. The stop signals wait until the set is complete. A set that closes uncommitted removes
/// its files.
class woxPendingSet {
public:
    woxPendingSet();
    woxPendingSet(const woxPendingSet&) = delete;
    woxPendingSet& operator=(const woxPendingSet&) = delete;
    ~woxPendingSet();

    /// Gives the files their names, that of `mainPath` last, and closes the set; within another set, hands them to
    /// that one in that order. False, with the reason in `errno`, when a rename failed: the files not yet named are
    /// then removed.
    [[nodiscard]] bool commit(const std::string& mainPath = {});
    /// Where the bytes of a file of that name are while it waits in an open set of this thread; else the name.
    static std::string whereIs(const std::string& path);

private:
    friend class woxPendingFile;
    std::vector<woxPendingFile> files_;
    woxPendingSet* outer_;
    bool open_ = true;
};

/// The files and directories that a stopped run must not leave behind: outputs not yet complete and temporary
/// files. The list holds any number of them, and a signal handler may walk it while it changes.
namespace woxUnfinished {

/// Holds the stop signals back while it lives: a file that is made and then put on the list is not left behind by a
/// signal that comes in between.
class [[nodiscard]] Hold {
public:
    Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

private:
    sigset_t previous_;
};

/// Puts a file, or a directory with all it holds, on the list.
void add(const std::string& path);
/// Takes it off again, when it has been removed or has become a finished file.
void forget(const std::string& path);
/// How often the list has looked on disk for names whose files their users removed without saying so. It grows no
/// faster than the names added, however many the list holds.
size_t diskChecks();
/// Puts a directory on the list in which others, a script above all, write unfinished files of this process under
/// the names ".NAME.PID.part" or ".NAME.PID-N.part": those are removed, the directory and all else in it stay.
void addPartsOf(const std::string& directory);
/// Removes the unfinished files of this process in the directories of addPartsOf, which their writer left behind
/// when the run failed; the list stays.
void removeParts() noexcept;
/// Removes everything on the list. Safe in a signal handler.
void removeAll() noexcept;
/// On SIGTERM, SIGINT and SIGHUP removes everything on the list, then ends the program by the same signal, so that
/// the shell sees the status it expects. A signal that is ignored (by `nohup`) stays ignored.
void removeOnStopSignals();

}  // namespace woxUnfinished
