#pragma once

// A FreeType face of a font program held in memory. FreeType takes longer to open a program than the text of a page
// takes to convert, and a program is read for its glyph ids while its page is read and for its widths when it is
// embedded in the output, as the inputs of a run embed the same programs again and again: a face opened for equal
// bytes lately in the same thread is shared, not opened again.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

class woxProgramFace {
public:
    /// The face of a program that this thread opened lately, or a new one. A face serves one thread at a time: each
    /// keeps those that it opened last, up to a few megabytes of programs.
    static std::shared_ptr<const woxProgramFace> of(woxByteSpan program);
    /// As `of`, sharing the bytes given where a new face is kept, with no copy of them.
    static std::shared_ptr<const woxProgramFace> of(const std::shared_ptr<const std::string>& program);

    /// FreeType reads the bytes as long as the face lives: the face shares them with whoever keeps them beside it.
    explicit woxProgramFace(std::shared_ptr<const std::string> program);
    ~woxProgramFace();
    woxProgramFace(const woxProgramFace&) = delete;
    woxProgramFace& operator=(const woxProgramFace&) = delete;

    /// Null for a program that FreeType does not open. A Type 1 or CFF face has the program's own encoding, one of
    /// Adobe's, as its character map.
    FT_Face face() const { return face_; }

private:
    std::shared_ptr<const std::string> program_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};
