#pragma once

#include <functional>
#include <span>
#include <string>
#include <variant>

class woxIni;

/// One key of the configuration: how a value sets it, and how it reads back.
struct woxIniKey {
    /// A text that lasts as long as the setting, or one that was formatted for this reply.
    using Reply = std::variant<const char*, std::string>;
    /// The value is trimmed, and may be null.
    using Setter = std::function<void(woxIni& ini, const char* value, bool fromIni)>;
    using Getter = std::function<Reply(woxIni& ini)>;

    static std::span<const woxIniKey> mainTable();
    static std::span<const woxIniKey> extensionTable();

    const char* name;
    Setter set;
    Getter get;
};
