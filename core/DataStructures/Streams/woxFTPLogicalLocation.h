#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxLogicalLocation.h"

/// A logical location on an FTP server.
class woxFTPLogicalLocation final : public woxLogicalLocation {
public:
    using Commands = std::vector<std::string>;

    static constexpr uint16_t kDefaultPort = 21;

    Type getType() const override { return Type::FTP; }

    // Host name and start directory are stored without enclosing double quotes.
    void setHostName(const char* host);
    const char* getHostName() const { return hostName_.get(); }
    void setPort(uint16_t port) { port_ = port; }
    uint16_t getPort() const { return port_; }
    void setStartDirectory(const char* directory);
    const char* getStartDirectory() const { return startDirectory_.get(); }

    /// Appends a copy to the commands that are sent after login; null is ignored.
    void addInitCommand(const char* command);
    void setInitCommands(std::optional<Commands> commands) { initCommands_ = std::move(commands); }
    /// Null while there is no list.
    const Commands* getInitCommands() const { return initCommands_ ? &*initCommands_ : nullptr; }

private:
    std::string describe() const override;

    woxNullableText hostName_;
    woxNullableText startDirectory_;
    uint16_t port_ = kDefaultPort;
    std::optional<Commands> initCommands_;
};
