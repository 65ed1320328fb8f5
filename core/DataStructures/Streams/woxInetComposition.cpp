#include "core/DataStructures/Streams/woxInetComposition.h"

#include "core/Base/woxDiagnostics.h"

woxInetComposition::woxInetComposition(const char* host, const char* user, const char* password, uint16_t port) {
    setHostName(host);
    setUserName(user);
    setPassword(password);
    setPort(port);
}

woxInet& woxInetComposition::connection() const {
    if (!connection_) throwMessage(ErrorId::NullFtpConnection);
    return *connection_;
}
