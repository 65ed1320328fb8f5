#pragma once

#include "core/DataStructures/Script/woxInterpreterEngine.h"

class woxDocument;
class woxIni;
class woxIPSLPDPage;
class woxIPSPage;
class woxPtocaPage;
class woxSkarvel;

/// The bits of what the script's `skarvel` answers for a page. 0 appends it to the current document.
struct woxPageAnswer {
    static constexpr int kSkip = 0x1;
    static constexpr int kBeginsDocument = 0x2;
    static constexpr int kEndsDocument = 0x4;
};

/// The largest answer of `skarvel`: it drops the page and ends the document. Larger ones are refused.
inline constexpr int kLastPageAnswer = woxPageAnswer::kSkip | woxPageAnswer::kEndsDocument;

/// The bits of what the script's `isNewPage` answers for a line of line data. 0 keeps it on the current page.
struct woxLineAnswer {
    static constexpr int kDrop = 0x1;
    static constexpr int kBeginsPage = 0x2;
    static constexpr int kNextBeginsPage = 0x4;
};

/// The subroutines of the scripting facility script that the driver and the parsers call in the DOC_COLD mode.
///
/// Each sets the script phase around its call and raises E088 with the script's result as its rc when that is
/// negative, and `skarvel` also when it is above `kLastPageAnswer`. They are virtual so that the tests of the parsers
/// can put a script of their own here.
class woxSFMethodsFactory : public woxMethodsFactory {
public:
    virtual int initialize(woxIni* ini, woxSkarvel* driver);
    virtual int initializeDoc(woxDocument* document);
    /// Gives a set of `woxLineAnswer` bits.
    virtual int isNewPage(const unsigned char* line, long length);
    virtual int initializePage(woxPtocaPage* page);
    virtual int initializePage(woxIPSLPDPage* page);
    virtual int initializePage(woxIPSPage* page);
    /// Gives a set of `woxPageAnswer` bits.
    virtual int skarvel();
    virtual int finalizePage();
    virtual int finalizeDoc();
    virtual int finalize();
};
