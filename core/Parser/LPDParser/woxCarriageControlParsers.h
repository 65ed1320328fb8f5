#pragma once

#include "core/Parser/LPDParser/woxDataParser.h"
#include "deplibs/wox/common/woxBytes.h"

// One line-data parser for each carriage-control convention. They differ only in where a page begins.

/// ASA codes: '1' skips to channel 1 before printing. Also serves Siemens machine codes.
class woxASADataParser : public woxDataParser {
public:
    explicit woxASADataParser(const woxIni& settings) : woxDataParser(settings) { initCarriageControlValueArray(); }
    bool isNewPage(_woxDataLine* line) override;

protected:
    void initCarriageControlValueArray() override;
};

/// Machine codes: X'8B' skips to channel 1 before printing, X'89' after.
class woxMachineCodeDataParser : public woxDataParser {
public:
    explicit woxMachineCodeDataParser(const woxIni& settings) : woxDataParser(settings) {
        initCarriageControlValueArray();
    }
    bool isNewPage(_woxDataLine* line) override;

protected:
    void initCarriageControlValueArray() override;
};

/// The whole input is one page.
class woxS1PDataParser : public woxDataParser {
public:
    explicit woxS1PDataParser(const woxIni& settings) : woxDataParser(settings) { initCarriageControlValueArray(); }
    bool isNewPage(_woxDataLine*) override { return false; }

protected:
    void initCarriageControlValueArray() override { ccValues_ = {}; }
};

/// A page begins with every record that begins with the given bytes. They stay the spool file type's.
class woxHexIDDataParser : public woxDataParser {
public:
    woxHexIDDataParser(const woxIni& settings, woxByteSpan hexId) : woxDataParser(settings), hexId_(hexId) {
        initCarriageControlValueArray();
    }
    bool isNewPage(_woxDataLine* line) override;

protected:
    void initCarriageControlValueArray() override { ccValues_ = {}; }

private:
    woxByteSpan hexId_;
};

/// The script's `isNewPage` decides for each record: drop it, begin a page with it, or with the next one.
class woxSFDataParser : public woxDataParser {
public:
    explicit woxSFDataParser(const woxIni& settings) : woxDataParser(settings) {
        initCarriageControlValueArray();
        newPageAfterLine_ = false;
    }
    bool isNewPage(_woxDataLine* line) override;

protected:
    void initCarriageControlValueArray() override { ccValues_ = {}; }
};
