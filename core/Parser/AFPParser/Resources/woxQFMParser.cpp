#include "core/Parser/AFPParser/Resources/woxQFMParser.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/DataStructures/Resources/woxResNames.h"

static_assert(std::endian::native == std::endian::little, "font-metric files hold little-endian numbers");

namespace {

constexpr size_t kHeaderSize = sizeof(_woxFontMetricHeader);
constexpr size_t kBlockSize = _woxCharWidthArray::kRotations * _woxCharWidthArray::kWidthCount * sizeof(uint16_t);
constexpr size_t kShortName = 8;

std::string inDirectory(const char* directory, const std::string& file) {
    std::string path = orEmpty(directory);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path + file;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

woxQFMParser::woxQFMParser(woxIni& settings) : settings_(settings), file_(nullptr, &std::fclose) {
    setLogStream(woxGlobalDSPool::getSingleton()->getLogStream());
}

woxQFMParser::~woxQFMParser() = default;

int woxQFMParser::open(const char* name) {
    if (!name) return NoName;
    close();
    // The name comes from the print data, so it must not lead out of the directory.
    if (hasDirectory(name)) return NoFile;

    // Checked on its first use, with a fallback that changes the settings.
    const char* directory = settings_.getQFMFontPath();
    std::string fileName = name;
    if (fileName.size() > 1 && fileName[1] == '?') fileName[1] = '0';
    std::string path = inDirectory(directory, fileName + ".qfm");
    if (!isFile(path) && fileName.size() > 1 && fileName.size() <= kShortName) {
        fileName[1] = fileName[1] == '0' ? '1' : '0';
        path = inDirectory(directory, fileName + ".qfm");
    }
    if (!isFile(path)) return NoFile;

    file_.reset(std::fopen(path.c_str(), "r+b"));
    if (!file_) {
        const char* reason = std::strerror(errno);
        warnAndLogAs(LogFlag::Font, "Error! Unable to open QFM file %s: %s\n", "Error! Unable to open QFM file %s: %s",
                     path.c_str(), reason);
        return NotOpened;
    }
    path_ = std::move(path);
    return Opened;
}

int woxQFMParser::close() {
    if (!file_) return -1;
    file_.reset();
    path_.clear();
    return 0;
}

std::unique_ptr<woxTarnFontMetric> woxQFMParser::parse(const char* name) {
    if (!name || isDefaultName(name) || open(name) != Opened) return nullptr;

    auto metric = std::make_unique<woxTarnFontMetric>();
    metric->setName(name);
    try {
        if (!read(*metric)) metric.reset();
    } catch (...) {
        close();
        throw;
    }
    close();
    return metric;
}

size_t woxQFMParser::readBytes(void* buffer, size_t size) {
    const size_t count = std::fread(buffer, 1, size, file_.get());
    if (count < size && std::ferror(file_.get())) {
        throwMessage(ErrorId::StreamReadFailed, path_, std::strerror(errno));
    }
    return count;
}

bool woxQFMParser::read(woxTarnFontMetric& metric) {
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path_, error);
    if (error) throwMessage(ErrorId::StreamReadFailed, path_, error.message());

    char version[woxTarnFontMetric::kVersionSize] = {};
    auto header = std::make_unique<_woxFontMetricHeader>();
    if (readBytes(version, sizeof version) < sizeof version || readBytes(header.get(), kHeaderSize) < kHeaderSize) {
        return false;
    }
    // The text may fill its field.
    version[sizeof version - 1] = '\0';
    metric.setVersion(version);
    const int32_t count = header->codePageCount;
    metric.setHeader(std::move(header));
    if (count < 1) return false;

    // A count that the file cannot hold must not size anything.
    const uint64_t nameBytes = uint64_t{metric.getMCPNameSize()} * static_cast<uint64_t>(count);
    const uint64_t lastBlock =
        sizeof version + kHeaderSize + nameBytes + (static_cast<uint64_t>(count) - 1) * kBlockSize;
    if (fileSize < lastBlock) return false;

    if (nameBytes > 0) {
        std::vector<char> names(nameBytes);
        if (readBytes(names.data(), names.size()) < names.size()) return false;
        metric.setMCPNameArray(std::move(names));
    }
    std::vector<uint16_t> block(kBlockSize / sizeof(uint16_t));
    for (int32_t index = 0; index < count; ++index) {
        std::fill(block.begin(), block.end(), 0);
        readBytes(block.data(), kBlockSize);
        auto widths = std::make_unique<_woxCharWidthArray>();
        for (int rotation = 0; rotation < _woxCharWidthArray::kRotations; ++rotation) {
            widths->setCharWidthArray(rotation, block.data() + rotation * _woxCharWidthArray::kWidthCount);
        }
        metric.addCharWidthArray(std::move(widths));
    }
    return true;
}
