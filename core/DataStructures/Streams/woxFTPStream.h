#pragma once

#include <cstdint>

#include "core/DataStructures/Streams/woxInetComposition.h"
#include "core/DataStructures/Streams/woxStream.h"

/// Reads a remote file block by block. Without a connection (see `woxInetComposition`) its constructor raises E198.
class woxFTPStream final : public woxStream {
public:
    woxFTPStream(const char* host, const char* user, const char* password, uint16_t port, const char* fileName);
    ~woxFTPStream() override;

    void setCurrentDirectory(const char* directory) { facade_.setCurrentDirectory(directory); }
    const char* getCurrentDirectory() const { return facade_.getCurrentDirectory(); }
    int sendCommand(const char* command) { return command ? facade_.sendCommand(command) : -1; }
    using woxStream::getProperty;
    using woxStream::setProperty;
    void setProperty(woxPropertyName name, const char* value) override;
    const char* getProperty(woxPropertyName name) const override;

    Type getType() const override { return TYPE_FTP; }
    void initialize() override;
    void open() override;
    void close() override;
    void setIf5A() override;
    /// A transfer cannot be positioned: the next byte read still follows the last one.
    void setOffset(long offset) override { renumberOffset(offset > 0 ? offset : 0); }
    /// -1 when the server does not tell the size.
    long getDataLen() const override { return openEnded_ ? -1 : woxStream::getDataLen(); }

private:
    woxByteSpan nextWindow() override;

    woxInetComposition facade_;
    woxBytes block_;
    bool openEnded_ = false;
};
