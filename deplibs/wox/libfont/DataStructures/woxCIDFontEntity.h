#pragma once

#include <deque>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

enum CID_FONT_ENTITY_TYPE : int {
    CID_ENTITY_NONE = 0,
    CID_ENTITY_CID = 1,
    CID_ENTITY_CMAP = 2,
    CID_ENTITY_RAF = 3,  ///< The description of a rearranged font.
    CID_ENTITY_PFB = 4,  ///< The Type 1 program of a component font.
    CID_ENTITY_AFM = 5,
    CID_ENTITY_DATA = 6,
};

/// One of the files that a CID-keyed character set carries.
struct _cid_font_entity {
    CID_FONT_ENTITY_TYPE type = CID_ENTITY_NONE;
    std::string name;
    woxBytes data;
    int sequenceNumber = 0;  ///< From 1.
};

/// The entities of a font in the order in which they came. Their addresses never change.
class _cid_font_entity_list {
public:
    /// 0, or -1 without a type, a name or data.
    int addCIDFontEntity(CID_FONT_ENTITY_TYPE type, const char* name, woxBytes data);

    // Each gives the first match, or null. Names are compared ignoring case.
    const _cid_font_entity* getEntity(CID_FONT_ENTITY_TYPE type) const;
    const _cid_font_entity* getRearrangedFontEntity() const { return getEntity(CID_ENTITY_RAF); }
    const _cid_font_entity* getPFBDataEntity(const char* name) const;

    bool isEmpty() const { return entities_.empty(); }

private:
    std::deque<_cid_font_entity> entities_;
};
