#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "tests/support/AfpBuilder.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

/// The work directory, removed when the process ends normally; a crash leaves it for a look.
class WorkDirectory {
public:
    WorkDirectory() {
        std::string pattern = (fs::temp_directory_path() / "skarvel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work directory");
        text_ = pattern;
        for (const char* sub : {"out", "log", "tmp"}) fs::create_directory(path() / sub);
        // The program and the libraries under it take their temporary directory from here.
        setenv("TMPDIR", (path() / "tmp").c_str(), 1);
        setenv("TMP", (path() / "tmp").c_str(), 1);
    }
    ~WorkDirectory() {
        std::error_code ignored;
        fs::remove_all(path(), ignored);
    }

    const std::string& text() const { return text_; }
    fs::path path() const { return text_; }

private:
    std::string text_;
};

WorkDirectory& work() {
    static WorkDirectory directory;
    return directory;
}

void emptyDirectory(const fs::path& directory) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored)) fs::remove_all(entry.path(), ignored);
}

}  // namespace

const std::string& workDirectory() {
    return work().text();
}

std::string writeInput(std::string_view name, Bytes data) {
    const fs::path path = work().path() / name;
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!file.flush()) throw std::runtime_error("cannot write the input " + path.string());
    return path.string();
}

const std::string& programDirectory() {
    static const std::string directory = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    return directory;
}

std::string aDocument(std::string_view beforeGroups) {
    using namespace test;
    const auto groupOfOnePage = [](std::string_view group, std::string_view page) {
        return afp::pageGroup(group, afp::page(page, afp::text("FUZZ " + std::string(page)) + afp::imSquare()));
    };
    return afp::document(std::string(beforeGroups) + groupOfOnePage("GROUP1", "P1") + groupOfOnePage("GROUP2", "P2"));
}

int runProgram(std::vector<std::string> arguments) {
    // The program finds its settings beside itself, as an installed one does.
    static const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path root = work().path();
    arguments.insert(arguments.begin(),
                     {self, "-q", "-op:" + (root / "out").string(), "-lp:" + (root / "log").string()});
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    const int status = _skarvel_m(static_cast<int>(argv.size() - 1), argv.data());
    for (const char* sub : {"out", "log", "tmp"}) emptyDirectory(root / sub);
    return status;
}

void resetProcessState() {
    // The copies of the resources of the input's resource groups, which the driver removes after each input. The
    // names of their directories tell the second of the run, which stands still here, so that a target which kept
    // them would run out of names and go on without the copies.
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    if (pool->isInstanceCreated(woxGlobalDSPool::DS_RESGROUP_PARSER)) {
        woxResGroupParser* parser = pool->getResGroupParser();
        if (const char* cache = parser->getResCachePath()) {
            woxUtils::removeDirectory(cache, false);
            woxUnfinished::forget(cache);
        }
        parser->setResCachePath(nullptr);
    }
    woxGlobalDSPool::destroy();
    emptyDirectory(work().path() / "tmp");
}

void installResources() {
    woxGlobalDSPool::getSingleton()->setGlobalRes(std::make_unique<woxGlobalRes>(theIni()));
}

std::pair<Bytes, Bytes> splitInput(Bytes data) {
    if (data.size() < 2) return {Bytes(), data};
    const size_t stated = (size_t{data[0]} << 8) | data[1];
    const Bytes rest = data.subspan(2);
    const size_t first = std::min(stated, rest.size());
    return {rest.first(first), rest.subspan(first)};
}

}  // namespace fuzz
