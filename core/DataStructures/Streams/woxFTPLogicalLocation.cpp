#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

void woxFTPLogicalLocation::setHostName(const char* host) {
    woxUtils::setMutator(hostName_, host);
}

void woxFTPLogicalLocation::setStartDirectory(const char* directory) {
    woxUtils::setMutator(startDirectory_, directory);
}

void woxFTPLogicalLocation::addInitCommand(const char* command) {
    if (!command) return;
    if (!initCommands_) initCommands_.emplace();
    initCommands_->emplace_back(command);
}

std::string woxFTPLogicalLocation::describe() const {
    std::string text = "Type=FTP";
    appendSetting(text, "Name", getName());
    appendSetting(text, "HostName", getHostName());
    text += formatText(" Port=%02d", port_);
    appendSetting(text, "UserName", getUserName());
    if (getPassword()) text += " Password=****";
    appendSetting(text, "StartDir", getStartDirectory());
    if (initCommands_) {
        text += " InitialCommands=";
        for (const std::string& command : *initCommands_) text += command + ";";
    }
    return text;
}
