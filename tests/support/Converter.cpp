#include "tests/support/Converter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace test {

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(directory));
    }
    std::ranges::sort(names);
    return names;
}

Converter::Converter() {
    std::filesystem::create_directory(dir / "out");
    std::filesystem::create_directory(dir / "log");
}

ProcessResult Converter::run(const std::vector<std::string>& arguments, std::string_view standardInput) const {
    // A run that takes longer has hung; the sanitizers take longer over the largest pages of the tests.
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(runTimeBound(std::chrono::seconds(120)));
    std::vector<std::string> command = {
        "env", "-C", dir.path(), "TMP=" + dir.path(), "timeout", std::to_string(limit.count())};
    command.insert(command.end(), {programPath("skarvel"), "-op:" + dir / "out", "-lp:" + dir / "log"});
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::run(command, standardInput);
}

ProcessResult Converter::convert(std::string_view input, std::vector<std::string> options,
                                 std::string_view name) const {
    options.push_back(dir.write(name, input));
    return run(options);
}

std::string Converter::onlyOutput() const {
    const std::vector<std::string> names = outputs();
    if (names.size() != 1) throw std::runtime_error("expected one output, found " + std::to_string(names.size()));
    return outputPath(names.front());
}

std::string Converter::outputEndingIn(std::string_view suffix) const {
    std::vector<std::string> names = outputs();
    std::erase_if(names, [suffix](const std::string& name) { return !name.ends_with(suffix); });
    if (names.size() != 1) {
        throw std::runtime_error("expected one output ending in " + std::string(suffix) + ", found " +
                                 std::to_string(names.size()));
    }
    return outputPath(names.front());
}

std::string Converter::logs() const {
    std::string text;
    for (const std::string& name : filesIn(dir / "log")) text += readFile(dir / ("log/" + name));
    return text;
}

bool toldOnce(const ProcessResult& result, std::string_view warning) {
    const std::string console = result.out + result.err;
    const size_t first = console.find(warning);
    return first != std::string::npos && first == console.rfind(warning);
}

}  // namespace test
