#pragma once

#include <string>

#include "deplibs/wox/common/woxNullableText.h"

/// A named place, declared in a section of the ini file, from which input or resources are read.
/// A getter of a text that was never set gives null.
class woxLogicalLocation {
public:
    enum class Type { FTP = 3, Directory = 4 };

    virtual ~woxLogicalLocation() = default;

    virtual Type getType() const = 0;

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }
    void setUserName(const char* userName) { userName_ = userName; }
    const char* getUserName() const { return userName_.get(); }
    void setPassword(const char* password) { password_ = password; }
    const char* getPassword() const { return password_.get(); }

    /// Makes and keeps the display text, which masks the password, and gives it followed by CR LF.
    std::string toString();
    /// The display text as it was last made; it is made now only if it never was.
    const char* getToString();
    void setToString(const char* text) { displayText_ = text; }

protected:
    virtual std::string describe() const = 0;

    /// Appends " label=value" when there is a value.
    static void appendSetting(std::string& text, const char* label, const char* value);

private:
    woxNullableText name_;
    woxNullableText userName_;
    woxNullableText password_;
    woxNullableText displayText_;
};
