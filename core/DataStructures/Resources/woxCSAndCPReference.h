#pragma once

class woxAFPFont;
class woxCodePage;

/// A character set and its code page as the registry resolved them. It owns neither, and either may be null.
struct _woxCSAndCPReference {
    woxAFPFont* charSet = nullptr;
    woxCodePage* codePage = nullptr;
};
