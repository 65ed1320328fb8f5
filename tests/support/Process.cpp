#include "tests/support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tests/support/Paths.h"

namespace test {

namespace {

// A program started from this process carries this process's resident size over into its own peak, since the kernel
// keeps the high-water mark of the memory that it replaces at exec. GNU time starts the program from a small
// process of its own and tells the program's peak alone.
constexpr const char* kTime = "/usr/bin/time";
constexpr std::string_view kCannotRun = "/usr/bin/time: cannot run ";

}  // namespace

ProcessResult run(const std::vector<std::string>& command, std::string_view input) {
    const TempDir dir;
    const std::string in = dir.write("in", input), out = dir.write("out", ""), err = dir.write("err", "");
    const std::string peak = dir.write("peak", "");

    posix_spawn_file_actions_t redirections;
    posix_spawn_file_actions_init(&redirections);
    posix_spawn_file_actions_addopen(&redirections, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&redirections, STDOUT_FILENO, out.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&redirections, STDERR_FILENO, err.c_str(), O_WRONLY, 0);

    std::vector<std::string> timed = {kTime, "-q", "-f", "%M", "-o", peak};
    timed.insert(timed.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    for (const std::string& word : timed) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int failure = posix_spawn(&child, kTime, &redirections, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&redirections);
    int state = 0;
    if (failure || waitpid(child, &state, 0) < 0) throw std::runtime_error("cannot run " + command.front());
    ProcessResult result{WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state), readFile(out), readFile(err)};
    if (result.status == 127 && result.err.starts_with(kCannotRun)) {
        throw std::runtime_error("cannot run " + command.front());
    }
    result.peakKilobytes = std::atol(readFile(peak).c_str());
    return result;
}

std::string outputOf(const std::vector<std::string>& command, std::string_view input) {
    ProcessResult result = run(command, input);
    if (result.status != 0) {
        throw std::runtime_error(command.front() + " ended with " + std::to_string(result.status) + ": " + result.err +
                                 result.out);
    }
    return std::move(result.out);
}

std::string pdfA1bFindings(const std::string& path) {
    std::string classpath;
    for (const char* jar :
         {"preflight", "xmpbox", "pdfbox2", "fontbox2", "commons-logging", "javax.activation", "jaxb-api"}) {
        classpath.append(classpath.empty() ? "" : ":").append("/usr/share/java/").append(jar).append(".jar");
    }
    const ProcessResult result = run({"java", "-cp", classpath, "org.apache.pdfbox.preflight.Validator_A1b", path});
    return result.status == 0 ? std::string() : result.out + result.err;
}

std::vector<std::string> fontsNotEmbedded(const std::string& pdf) {
    const std::string listing = outputOf({"pdffonts", pdf});
    const size_t column = listing.find("emb");
    std::vector<std::string> names;
    // A header line, a line of dashes, then one line per font with its "emb" answer under the header's word.
    for (size_t line = listing.find("\n---"); (line = listing.find('\n', line + 1)) != std::string::npos;) {
        const size_t start = line + 1;
        if (start + column + 3 > listing.size() || listing.compare(start + column, 3, "yes") == 0) continue;
        names.push_back(listing.substr(start, listing.find(' ', start) - start));
    }
    return names;
}

int imagesDrawnIn(const std::string& pdf) {
    std::istringstream lines(outputOf({"pdfimages", "-list", pdf}));
    int images = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" image ") != std::string::npos) ++images;
    }
    return images;
}

}  // namespace test
