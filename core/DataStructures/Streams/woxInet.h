#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"

/// A connection to one file on a remote server. Skarvel ships no implementation of it.
///
/// Calling order: host, user, password, port and file name; `initialize()`; directory and commands; `open()`; reads;
/// `close()`; `finalize()`.
class woxInet {
public:
    /// What `getFileSize()` gives when the server does not tell.
    static constexpr unsigned long kUnknownSize = 0xFFFFFFFF;

    virtual ~woxInet() = default;

    void setHostname(const char* host) { host_ = host; }
    const char* getHostname() const { return host_.get(); }
    void setUsername(const char* user) { user_ = user; }
    const char* getUsername() const { return user_.get(); }
    void setPassword(const char* password) { password_ = password; }
    const char* getPassword() const { return password_.get(); }
    void setPort(uint16_t port) { port_ = port; }
    uint16_t getPort() const { return port_; }

    virtual void setFileName(const char* name) = 0;
    virtual const char* getFileName() = 0;
    virtual void setFileSize(unsigned long size) = 0;
    virtual unsigned long getFileSize() = 0;
    virtual void setCurrentDirectory(const char* directory) = 0;
    virtual const char* getCurrentDirectory() = 0;
    virtual int sendCommand(const char* /*command*/) { return 0; }

    virtual void initialize() = 0;
    virtual void open() = 0;
    /// Negative on failure. At the end of the file `received` becomes 0.
    virtual int read(uint8_t* buffer, unsigned long size, unsigned long* received) = 0;
    virtual void close() = 0;
    virtual void finalize() = 0;

private:
    woxNullableText host_;
    woxNullableText user_;
    woxNullableText password_;
    uint16_t port_ = 0;
};
