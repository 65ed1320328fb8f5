#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "core/DataStructures/Streams/woxIOStream.h"

namespace test {

/// What a connection to a server gives a logical location's stream: the file that was named before `open`, here one
/// of a local directory. A name that the directory does not hold fails to open as a remote file does.
class RemoteFiles final : public woxStream {
public:
    explicit RemoteFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

    Type getType() const override { return TYPE_FTP; }
    void initialize() override {}
    void setProperty(woxPropertyName name, const char* value) override {
        if (name == PROP_FILE_NAME) fileName_ = value ? value : "";
    }
    void open() override {
        std::optional<woxBytes> content = woxUtils::readFile((directory_ / fileName_).c_str());
        if (!content) throwMessage(ErrorId::FtpOpenFailed, fileName_.c_str(), "not there");
        content_ = std::move(*content);
        setOffset(0);
        setDataLen(static_cast<long>(content_.size()));
        setOpen(true);
        ++opened_;
    }
    void close() override {
        setOpen(false);
        dropWindow();
    }
    void setIf5A() override {}

    /// How many files have been opened.
    int opened() const { return opened_; }

private:
    woxByteSpan nextWindow() override {
        const auto at = static_cast<size_t>(getOffset());
        if (!isOpen() || at >= content_.size()) throwMessage(InfoId::EndOfSpool, fileName_.c_str());
        return woxByteSpan(content_).subspan(at);
    }

    std::filesystem::path directory_;
    std::string fileName_;
    woxBytes content_;
    int opened_ = 0;
};

/// Declares the logical location `name` in the settings and gives the pool its stream over the files of `directory`.
inline RemoteFiles& serveLogicalLocation(const char* name, const std::filesystem::path& directory) {
    auto location = std::make_unique<woxFTPLogicalLocation>();
    location->setName(name);
    theIni().addLogicalLocation(std::move(location));
    auto files = std::make_unique<RemoteFiles>(directory);
    RemoteFiles& served = *files;
    auto stream = std::make_unique<woxIOStream>(std::move(files));
    stream->setName(name);
    woxGlobalDSPool::getSingleton()->addIOStream(std::move(stream));
    return served;
}

}  // namespace test
