#include "core/Builder/QFM/woxQFMVisitor.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/DataStructures/Resources/woxResNames.h"

static_assert(std::endian::native == std::endian::little, "font-metric files hold little-endian numbers");

namespace {

constexpr size_t kShortName = 8;

}  // namespace

woxQFMVisitor::woxQFMVisitor(woxIni& settings) : ini_(settings) {}

woxQFMVisitor::~woxQFMVisitor() = default;

int woxQFMVisitor::open(const char* name) {
    if (!name) return NoName;
    if (hasDirectory(name)) return UnusableName;
    close();

    std::string fileName = name;
    if (fileName.size() <= kShortName && fileName.size() > 1 && fileName[1] == '?') fileName[1] = '0';
    std::string path = orEmpty(ini_.getQFMFontPath());
    if (!path.empty() && !path.ends_with('/')) path += '/';
    path += fileName + ".qfm";

    file_ = woxPendingFile::create(path);
    if (!file_) {
        const char* reason = std::strerror(errno);
        warnAndLogAs(LogFlag::Font, "Error! Unable to open QFM file %s: %s\n", "Error! Unable to open QFM file %s: %s",
                     path.c_str(), reason);
        return NotCreated;
    }
    path_ = std::move(path);
    inPlace_ = file_->temporaryPath().empty();
    return Opened;
}

int woxQFMVisitor::close() {
    if (!file_) return -1;
    if (!file_->commit()) fail(std::strerror(errno));
    file_.reset();
    path_.clear();
    return 0;
}

void woxQFMVisitor::fail(const char* reason) {
    const std::string path = std::exchange(path_, {});
    file_.reset();
    // Half a file would be read back with wrong widths; one under its temporary name went with it.
    if (inPlace_) woxUtils::deleteFile(path.c_str());
    throwMessage(ErrorId::StreamWriteFailed, path, reason);
}

void woxQFMVisitor::writeBytes(const void* bytes, size_t size) {
    if (std::fwrite(bytes, 1, size, file_->file()) != size) fail(std::strerror(errno));
}

int woxQFMVisitor::write(const woxTarnFontMetric* metric) {
    if (!metric) return NoRecord;
    const _woxFontMetricHeader* header = metric->getHeader();
    if (!header) return NoHeader;
    if (header->codePageCount < 1) return NoCodePages;
    if (metric->getCharWidthArrayList().empty()) return NoWidths;
    // Checked before the file is made, which would otherwise stay behind with a header and nothing after it.
    const size_t nameSize = metric->getMCPNameSize();
    if (nameSize > 0 && !metric->getMCPNameArray()) return NoNameTable;
    if (open(metric->getName()) != Opened) return NotOpened;

    writeBytes(metric->getVersion(), woxTarnFontMetric::kVersionSize);
    writeBytes(header, sizeof *header);

    if (nameSize > 0) {
        std::vector<char> names(nameSize * static_cast<size_t>(header->codePageCount), '\0');
        const size_t held = std::min(names.size(), metric->getCodePageNameBytes());
        std::memcpy(names.data(), metric->getMCPNameArray(), held);
        writeBytes(names.data(), names.size());
    }

    const std::vector<uint16_t> none(_woxCharWidthArray::kWidthCount, 0);
    for (const auto& widths : metric->getCharWidthArrayList()) {
        for (int rotation = 0; rotation < _woxCharWidthArray::kRotations; ++rotation) {
            const uint16_t* values = widths->getCharWidthArray(rotation);
            writeBytes(values ? values : none.data(), _woxCharWidthArray::kWidthCount * sizeof(uint16_t));
        }
    }
    return close();
}
