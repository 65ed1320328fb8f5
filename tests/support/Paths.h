#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

/// A file of the source tree, by its path from the project root.
std::string sourcePath(std::string_view relative);
/// A file of tests/samples.
std::string samplePath(std::string_view name);
/// A file in the directory of the built program, where the shipped data lies too.
std::string programPath(std::string_view relative);

/// Both throw when the file cannot be had.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view content);

/// An empty directory that is removed, with all in it, at the end of the test.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    std::string path() const { return root_; }
    std::string operator/(std::string_view name) const { return root_ / name; }
    /// Writes a file, with the directories above it, and gives its path.
    std::string write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path root_;
};

}  // namespace test
