#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

class woxImageObject;
class woxSFMethodsFactory;

/// Reads one page, from Begin Page to End Page, and hands each object in it to the parser of its kind.
///
/// The script's `initializePage` runs once for each page: after the active environment group, or else at the end.
class woxPageParser : public woxAFPParser {
public:
    explicit woxPageParser(const woxIni& settings);
    ~woxPageParser() override;

    Type getType() const override { return Type::Page; }
    int getLevelToShift() const override { return level_; }
    /// Keeps the record for this page. Resource aliases are not defined inside a page.
    void noOperation() override;

    /// Never null.
    std::unique_ptr<woxPtocaPage> readPage(woxStructuredField* beginField);

    void setPageCount(int count) { pageCount_ = count; }
    /// Null without a script.
    woxSFMethodsFactory* getSFMethodsFactory() const { return scriptFactory_; }
    void setSFMethodsFactory(woxSFMethodsFactory* factory) { scriptFactory_ = factory; }

private:
    void initialize();
    void addUserTexts();
    void readField(woxStructuredField& field);
    void beginPage();
    void endPage();
    void activeEnvironmentGroup();
    void initializePageForScript();
    void parseImImage();
    void addImageList(woxLinkedList<woxImageObject>& images);
    void parseIocaImage();
    void parseGraphicsObject();
    void includePageOverlay();
    void includePageSegment();
    void includeObject();
    void parseTagLogicalElement();

    std::unique_ptr<woxPtocaPage> page_;
    std::unique_ptr<textCondition> textConditions_;
    /// The Map Coded Font fields of the page's environment, when AFP is written.
    std::vector<woxBytes> fontMaps_;
    bool scriptHasPage_ = false;
    int pageCount_ = 0;
    woxSFMethodsFactory* scriptFactory_ = nullptr;
};
