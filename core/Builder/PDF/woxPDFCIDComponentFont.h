#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFOutputFont.h"

class _cid_raf_bfrange;
class woxAFPFont;
class woxCodePage;
struct _cid_font_entity;
struct tagCODEPAGE_USEDCHAR;

/// One component font of a CID-keyed AFP character set under one code page: the Type 1 program of the subset,
/// embedded as it is. Its codes are the subset's single-byte codes, in the program's own encoding; the double-byte
/// code point behind each names the glyph whose metrics and Unicode value it has.
class woxPDFCIDComponentFont : public woxPDFOutputFont {
public:
    woxPDFCIDComponentFont(zpdf::File& file, zpdf::Ref object, const _cid_font_entity& program);

    /// Learns the codes of the record that it does not know yet.
    void update(const woxAFPFont& characterSet, const woxCodePage* codePage, const _cid_raf_bfrange& range,
                const tagCODEPAGE_USEDCHAR& record);

    char32_t characterOf(int codePoint) const override {
        return codePoint >= 0 && codePoint < 256 ? known_[static_cast<size_t>(codePoint)].unicode : 0;
    }
    bool drawsByCode() const override { return true; }
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

private:
    struct Known {
        bool learnt = false;
        char32_t unicode = 0;
        std::optional<double> width;
    };

    static std::string nameOf(const _cid_font_entity& program);

    zpdf::SimpleFont font_;
    std::array<Known, 256> known_{};
};
