#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/woxException.h"
#include "deplibs/wox/libimage/General/woxImgException.h"

// What the fuzz targets share. Each target is one reader of outside data fed with the fuzzer's bytes; a failure that
// the reader reports the way it reports any bad input (a catalogue error, an image library error or a status of the
// program) is a pass, and everything else (a crash, a hang, a leak, an uncaught exception or a huge allocation) is a
// finding.

namespace fuzz {

using Bytes = std::span<const uint8_t>;

/// A directory of this process, made on first use and removed at its exit. The program's temporary files go there.
const std::string& workDirectory();

/// Writes the bytes to a file of that name in the work directory, making the directories it names, and gives its path.
std::string writeInput(std::string_view name, Bytes data);
inline std::string writeInput(std::string_view name, std::string_view text) {
    return writeInput(name, Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// The directory of the target, where its settings, scripts, code pages and fonts lie, ending in a slash.
const std::string& programDirectory();

/// One document of two page groups of one page each, with text and an image, and the fields given in front of the
/// first page group: what the targets of resource files and indexes convert.
std::string aDocument(std::string_view beforeGroups = {});

/// Runs the command line in this process, as `skarvel` would run with these arguments, with the settings laid beside
/// the target, quiet, and its outputs and logs in the work directory, which are emptied again after the run. Gives
/// the exit status.
int runProgram(std::vector<std::string> arguments);

/// Calls the action and swallows the exceptions of bad input: `woxException*`, `woxImgException*` and the texts that
/// the driver reports as failures.
template <typename Action>
void ignoringInputErrors(Action&& action) {
    try {
        action();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
    } catch (woxImgException* caught) {
        std::unique_ptr<woxImgException> error(caught);
    } catch (const char*) {
    }
}

/// Empties the service pool, so that each input starts from what a new process has.
void resetProcessState();

/// Gives the pool a registry made with its settings, as the driver does when a run begins: for a target that calls a
/// parser itself.
void installResources();

/// The input split at its first two bytes, a big-endian length of the first part. A shorter input has an empty first
/// part; a longer length is cut to what there is.
std::pair<Bytes, Bytes> splitInput(Bytes data);

}  // namespace fuzz
