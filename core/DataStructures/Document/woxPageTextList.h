#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Base/woxLinkedList.h"

class woxAFPFont;
class woxCodePage;
class woxGraphicObject;
class woxIni;
class woxTextObject;

/// The font of a user text, by its AFP font name.
struct woxUserTextFont {
    const char* name = nullptr;
    const char* codePage = nullptr;
    int width = 0;
    int height = 0;
};

/// A text that an SDK caller puts on pages. It borrows its texts.
struct woxUserTextRecord {
    const char* text = nullptr;
    int x = 0;
    int y = 0;
    int rotation = 0;  ///< in degrees
    long color = 0;    ///< RGB, with red in the lowest byte
    unsigned short unitsPerInch = 0;
    std::optional<woxUserTextFont> font;
};

/// The user texts of one page selector: a page number, or one of the constants here.
class _woxUserText {
public:
    using ObjectList = woxLinkedList<woxGraphicObject>;

    static constexpr int kEveryPage = 0;
    static constexpr int kOddPages = -1;
    static constexpr int kEvenPages = -2;
    static constexpr int kNoPage = -99;

    explicit _woxUserText(int selector = kNoPage);
    ~_woxUserText();

    int getSelector() const { return selector_; }
    void addObject(std::unique_ptr<woxGraphicObject> object);
    /// Null without objects.
    const ObjectList* getObjectList() const { return objects_.get(); }
    /// Hands the objects over to their page, so that they are placed once.
    std::unique_ptr<ObjectList> takeObjectList();

private:
    int selector_;
    std::unique_ptr<ObjectList> objects_;
};

/// The texts that an SDK caller puts on AFP pages, with the fonts and code pages made for them. It is a service of
/// the pool, and outlives the pages that show its texts. Adders ignore null.
class woxPageTextList {
public:
    using ObjectList = _woxUserText::ObjectList;

    woxPageTextList();
    ~woxPageTextList();

    /// Both ignore a selector below `_woxUserText::kEvenPages`. The text is made with the settings, which must outlive
    /// it.
    void addText(int selector, const woxUserTextRecord& record, const woxIni& settings);
    void addText(int selector, std::unique_ptr<woxTextObject> text);
    void addUserText(std::unique_ptr<_woxUserText> record);
    _woxUserText* getUserText(int selector) const;

    /// The texts for every page, then those for odd or even pages; null while there are none. Each list is put
    /// together once, and texts that are added later are not in it.
    ObjectList* getEveryPageAndEveryOddPageObjectsList();
    ObjectList* getEveryPageAndEveryEvenPageObjectsList();

    // Names are compared ignoring case.
    void addFont(std::unique_ptr<woxAFPFont> font);
    woxAFPFont* getFont(const char* name, int height) const;
    void addCodePage(std::unique_ptr<woxCodePage> codePage);
    woxCodePage* getCodePage(const char* name) const;

private:
    woxAFPFont* fontFor(const woxUserTextFont& record);
    woxCodePage* codePageFor(const char* name);
    ObjectList* combinedList(std::unique_ptr<ObjectList>& list, int selector) const;

    // The texts point to the fonts and the fonts to the code pages, so they end in that order.
    std::vector<std::unique_ptr<woxCodePage>> codePages_;
    std::vector<std::unique_ptr<woxAFPFont>> fonts_;
    std::unordered_map<int, std::unique_ptr<_woxUserText>> texts_;
    std::unique_ptr<ObjectList> oddPageObjects_;
    std::unique_ptr<ObjectList> evenPageObjects_;
};
