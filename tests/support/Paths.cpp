#include "tests/support/Paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

std::string sourcePath(std::string_view relative) {
    return std::string(SOURCE_DIR "/").append(relative);
}

std::string samplePath(std::string_view name) {
    return sourcePath("tests/samples/").append(name);
}

std::string programPath(std::string_view relative) {
    return std::string(PROGRAM_DIR "/").append(relative);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void writeFile(const std::string& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << content).flush()) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir() {
    std::string name = std::filesystem::temp_directory_path() / "skarvel-test-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
    root_ = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view content) const {
    const std::filesystem::path file = root_ / name;
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, content);
    return file;
}

}  // namespace test
