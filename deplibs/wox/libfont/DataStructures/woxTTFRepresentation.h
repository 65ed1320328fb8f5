#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFTables.h"

/// The names and metric tables of a TrueType or OpenType file. A getter gives null for a table that was not read.
///
/// After a parse with widths, `head`, `hhea` and `maxp` describe the subset of the built-in encoding, not the file.
class woxTTFRepresentation : public woxFontRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_TRUETYPE; }

    const char* getPSFontName() const { return psFontName_.get(); }
    void setPSFontName(const char* name) { psFontName_ = name; }
    const char* getWinFontName() const { return winFontName_.get(); }
    void setWinFontName(const char* name) { winFontName_ = name; }

    const tt_head_table* getHeadTable() const { return held(head_); }
    void setHeadTable(const tt_head_table& table) { head_ = table; }
    const tt_hhea_table* getHheaTable() const { return held(hhea_); }
    void setHheaTable(const tt_hhea_table& table) { hhea_ = table; }
    const tt_maxp_table* getMaxpTable() const { return held(maxp_); }
    void setMaxpTable(const tt_maxp_table& table) { maxp_ = table; }
    const tt_vhea_table* getVheaTable() const { return held(vhea_); }
    void setVheaTable(const std::optional<tt_vhea_table>& table) { vhea_ = table; }
    const tt_VORG_table* getVorgTable() const { return held(vorg_); }
    void setVorgTable(tt_VORG_table table) { vorg_ = std::move(table); }
    const tt_os2__table* getOS2Table() const { return held(os2_); }
    void setOS2Table(const tt_os2__table& table) { os2_ = table; }
    const tt_post_table* getPostTable() const { return held(post_); }
    void setPostTable(tt_post_table table) { post_ = std::move(table); }
    const std::vector<tt_longMetrics>& getLongMetricsTable() const { return longMetrics_; }
    void setLongMetricsTable(std::vector<tt_longMetrics> table) { longMetrics_ = std::move(table); }

private:
    template <typename Table>
    static const Table* held(const std::optional<Table>& table) {
        return table ? &*table : nullptr;
    }

    woxNullableText psFontName_, winFontName_;
    std::optional<tt_head_table> head_;
    std::optional<tt_hhea_table> hhea_;
    std::optional<tt_maxp_table> maxp_;
    std::optional<tt_vhea_table> vhea_;
    std::optional<tt_VORG_table> vorg_;
    std::optional<tt_os2__table> os2_;
    std::optional<tt_post_table> post_;
    std::vector<tt_longMetrics> longMetrics_;
};
