#pragma once

class woxDocument;
class woxIni;
class woxPtocaPage;
class woxSkarvel;

/// The bits of what the script's `skarvel` answers for a page. 0 appends it to the current document.
struct woxPageAnswer {
    static constexpr int kSkip = 0x1;
    static constexpr int kBeginsDocument = 0x2;
    static constexpr int kEndsDocument = 0x4;
};

/// The subroutines of the user's script that the driver and the parsers call. Each raises E088 when the script fails.
// TODO(script-engine): derive from woxMethodsFactory, define these and add the others. Keep them virtual: the tests of
// the parsers put a script of their own here.
class woxSFMethodsFactory {
public:
    virtual ~woxSFMethodsFactory() = default;

    virtual int initialize(woxIni* ini, woxSkarvel* driver) = 0;
    virtual int initializeDoc(woxDocument* document) = 0;
    virtual int initializePage(woxPtocaPage* page) = 0;
    /// Gives a set of `woxPageAnswer` bits.
    virtual int skarvel() = 0;
    virtual int finalizePage() = 0;
    virtual int finalizeDoc() = 0;
    virtual int finalize() = 0;
};
