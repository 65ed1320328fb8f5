#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/Resources/woxFontHandle.h"
#include "deplibs/wox/common/woxText.h"

namespace {

const char* yesOrNo(bool yes) {
    return yes ? "Yes" : "No";
}

const char* orNULL(const char* text) {
    return text ? text : "NULL";
}

std::string listAliases(const woxLinkedList<woxAliasFont>* aliases) {
    if (!aliases) return "";
    std::string text;
    for (const woxAliasFont* alias : *aliases) {
        if (!alias->getName()) continue;
        text += alias->getName();
        if (alias->getPFBName()) text.append(":").append(alias->getPFBName());
        text += ',';
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string listHandles(const woxLinkedList<woxFontHandle>* handles) {
    if (!handles) return "None";
    std::string text;
    for (const woxFontHandle* handle : *handles) {
        text += formatText("{Underline=%s Height=%d Width=%d Rotation=%d CharRotation=%d TypeFaceName=%s CDP=%s} ",
                           handle->getUnderline() ? "True" : "False", handle->getFontHeight(), handle->getFontWidth(),
                           handle->getRotation(), handle->getCharRotation(), handle->getTypeFaceName(),
                           handle->getCodePageName());
    }
    return text;
}

}  // namespace

std::string woxAFPFont::toString(const ListingOptions& options) {
    std::string text = listingHead();
    if (codedFontName_) {
        text += formatText("CHS=%s (Found=%s)\r\n%28sCDP=%s (Found=%s)\r\n%28s", orNULL(getCharacterSetName()),
                           yesOrNo(charSetFound_), "", orNULL(getCodePageName()), yesOrNo(codePageFound_), "");
    }
    text += formatText("TypeFaceName=%s\r\n%28sFGID=%s\r\n", orNULL(getFontTypeFaceName()), "", orNULL(getFGIDName()));
    text += formatText("%28sPresentationAttributes=(Height=%d Width=%d Resolution=%d Rotation=%d)\r\n", "", getHeight(),
                       getWidth(), getFontResolution(), getCharRotation());
    text += formatText("%28sFlags=(OutlineFont=%s Bold=%s Italic=%s Underline=%s StrikeOver=%s Light=%s)\r\n", "",
                       yesOrNo(isOutlineFont()), yesOrNo(isBold()), yesOrNo(isItalic()), yesOrNo(isUnderLine()),
                       yesOrNo(isStrikeOver()), yesOrNo(isLight()));
    text += formatText("%28sFilled from mapping def=%s\r\n", "", yesOrNo(mappingDefFilled_));
    text +=
        formatText("%28sAliasNameList=(%s=%s)\r\n", "", orNULL(getAfpFontName()), listAliases(aliases_.get()).c_str());
    if (options.fontHandles) {
        text += formatText("%28sHandle List=%s", "", listHandles(handles_.get()).c_str());
    }
    return text + "\r\n";
}
