#pragma once

#include <cstdint>
#include <memory>

#include "core/DataStructures/Streams/woxInet.h"

/// The facade through which a remote stream talks to its connection. Nothing attaches a connection, so every
/// operation raises E198, and so does the constructor with arguments.
class woxInetComposition {
public:
    woxInetComposition() = default;
    woxInetComposition(const char* host, const char* user, const char* password, uint16_t port);

    void setHostName(const char* host) { connection().setHostname(host); }
    const char* getHostName() const { return connection().getHostname(); }
    void setUserName(const char* user) { connection().setUsername(user); }
    const char* getUserName() const { return connection().getUsername(); }
    void setPassword(const char* password) { connection().setPassword(password); }
    const char* getPassword() const { return connection().getPassword(); }
    void setPort(uint16_t port) { connection().setPort(port); }
    uint16_t getPort() const { return connection().getPort(); }
    void setFileName(const char* name) { connection().setFileName(name); }
    const char* getFileName() const { return connection().getFileName(); }
    void setFileSize(unsigned long size) { connection().setFileSize(size); }
    unsigned long getFileSize() const { return connection().getFileSize(); }
    void setCurrentDirectory(const char* directory) { connection().setCurrentDirectory(directory); }
    const char* getCurrentDirectory() const { return connection().getCurrentDirectory(); }
    int sendCommand(const char* command) { return connection().sendCommand(command); }

    void initialize() { connection().initialize(); }
    void open() { connection().open(); }
    int read(uint8_t* buffer, unsigned long size, unsigned long* received) {
        return connection().read(buffer, size, received);
    }
    void close() { connection().close(); }
    void finalize() { connection().finalize(); }

private:
    woxInet& connection() const;

    std::unique_ptr<woxInet> connection_;
};
