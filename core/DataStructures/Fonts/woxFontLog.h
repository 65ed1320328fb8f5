#pragma once

class woxAFPFont;
class woxIni;
class woxLogStream;
class woxMappedRes;
class woxTextObject;
struct tagCODEPAGE_USEDCHAR;

// The font of a text in the log: "==>" for what the input asks for, "-->" for what the output uses. The caller tests
// the log flags. Every pointer may be null.

/// The font that an output falls back on where a text has none; its height is in tenths of a point.
struct woxFallbackFont {
    int height = 0;
    const char* name = nullptr;
    const char* typeface = nullptr;
    const char* kind = nullptr;
};

void logInputFontDetails(woxLogStream& log, woxTextObject* text, woxMappedRes* mapped, woxAFPFont* font);
/// Describes the font as the output format of the settings uses it; a fallback on the default font names the
/// settings' default code page.
void logOutputFontDetails(woxLogStream& log, const woxIni& settings, woxTextObject* text, woxMappedRes* mapped,
                          woxAFPFont* font, const woxFallbackFont& fallback, tagCODEPAGE_USEDCHAR* record);
