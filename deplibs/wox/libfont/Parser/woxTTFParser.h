#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxLogStream.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxFontParser.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

/// Reads a TrueType or OpenType file: its PostScript and Windows names, its style, the tables `head`, `OS/2` and
/// `post` and, when widths are wanted, `hhea`, `maxp` and `vhea` with the widths of a built-in 8-bit encoding in
/// thousandths of an em. That encoding is the font's Mac Roman character map, or else its Windows Unicode one.
///
/// A font that lacks a table it needs, or that ends before its tables and counts say, raises E120: a damaged file is
/// never read as a good one. Set the log stream first.
class woxTTFParser : public woxFontParser {
public:
    int open() override { return 0; }
    Type getType() const override { return Type::TrueTypeFont; }

    /// Reads the stream from its current position to its end. Null, with an error line, for a null stream.
    std::unique_ptr<woxFontRepresentation> parse(woxIOStream* stream) override;
    /// Null, with an error line, for a null path. Raises E098 for a file that cannot be read.
    std::unique_ptr<woxFontRepresentation> parse(const char* path) override;
    std::unique_ptr<woxTTFRepresentation> parseFont(woxByteSpan file);

    /// A font program that a PDF embeds needs only the tables that draw its glyphs, since PDF readers take its names,
    /// style and metrics from the font descriptor. Such a program may lack `OS/2`, `post` and `name`: it is then read
    /// without those tables and names, and with the style of `head`.
    void setEmbeddedInPDF(bool embedded) { embeddedInPDF_ = embedded; }

    /// `WOX_FT_TRUETYPE`, `WOX_FT_OPENTYPE` or `WOX_FT_NONE`, by the first 8 bytes.
    static int getFontType(const char* path, WOX_FONT_TYPE* type);

    // The steps of a parse, for those who read one table. They need `readTableDirectory` first.
    void readTableDirectory();
    tt_os2__table readOS2Table();
    tt_head_table readHeadTable();
    tt_maxp_table readMaxpTable();
    tt_hhea_table readHheaTable();
    /// Nothing when the font has no `vmtx`.
    std::optional<tt_vhea_table> readVheaTable();
    tt_VORG_table readVORGTable();
    tt_post_table readPostTable();
    /// Reads the glyph names of a version 2 `post` table; 0, or -1 for a name index that names no name.
    int readV2PostNames(tt_post_table& post);

    /// The text of the first name record that matches (language 0xFFFF matches any): at most `bufferLength` - 1
    /// bytes, as they stand. Empty when none matches.
    std::string getValueFromNameTable(uint16_t bufferLength, uint16_t platformID, uint16_t encodingID,
                                      uint16_t languageID, uint16_t nameID);
    /// The name under the first of the usual platforms that has it. Windows names are turned from UTF-16 into
    /// UTF-8.
    std::string getFontName(uint16_t bufferLength, int nameID);
    void readBuiltinEncoding();

    static std::string convertTag(uint32_t value);
    /// The 258 glyph names of the standard Macintosh order.
    static const std::array<const char*, 258>& standardMacGlyphNames();

private:
    woxTTFReader table(const char* tag) const { return woxTTFUtils::locateTable(font_, &directory_, tag); }
    /// Whether the font may go without the table, and does.
    bool mayLack(const char* tag) const;
    bool tracing() const { return getLogStream() && getLogStream()->isLevelAll(); }
    bool logWants(LogFlag flag) const { return getLogStream() && getLogStream()->wants(flag); }
    [[noreturn]] void raise(const std::string& reason) const { raiseTrueTypeError(font_.fontName(), reason); }
    std::string rawValue(uint16_t bufferLength, uint16_t platformID, uint16_t encodingID, uint16_t languageID,
                         uint16_t nameID);
    /// One line for each field in `format`, which takes its name and value.
    void traceFields(const char* format, std::initializer_list<std::pair<const char*, long>> fields) const;
    void traceOS2Table(const tt_os2__table& os2) const;

    woxTTFReader font_{{}, nullptr};
    sfnt_table_directory directory_{};
    std::unique_ptr<woxTTFRepresentation> representation_;
    uint16_t postNumberOfGlyphs_ = 0;
    bool embeddedInPDF_ = false;
};
