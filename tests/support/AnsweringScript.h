#pragma once

#include <deque>
#include <vector>

#include "core/DataStructures/Script/woxSFMethodsFactory.h"

namespace test {

/// A page script for the tests of the parsers: `skarvel` and `isNewPage` give their next answer, and 0 once the
/// answers run out; the other callbacks do nothing.
class AnsweringScript : public woxSFMethodsFactory {
public:
    explicit AnsweringScript(std::vector<int> pageAnswers, std::vector<int> lineAnswers = {})
        : pageAnswers_(pageAnswers.begin(), pageAnswers.end()), lineAnswers_(lineAnswers.begin(), lineAnswers.end()) {}

    int initialize(woxIni*, woxSkarvel*) override { return 0; }
    int initializeDoc(woxDocument*) override { return 0; }
    int isNewPage(const unsigned char*, long) override { return next(lineAnswers_); }
    int initializePage(woxPtocaPage*) override { return 0; }
    int initializePage(woxIPSLPDPage*) override { return 0; }
    int initializePage(woxIPSPage*) override { return 0; }
    int skarvel() override { return next(pageAnswers_); }
    int finalizePage() override { return 0; }
    int finalizeDoc() override { return 0; }
    int finalize() override { return 0; }

private:
    static int next(std::deque<int>& answers) {
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> pageAnswers_;
    std::deque<int> lineAnswers_;
};

}  // namespace test
