// The attributes of the page groups of a long spool, through the program to every output that shows them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"

namespace {

using namespace test;

constexpr int kGroups = 25;

std::string accountOf(int group) {
    return "AC" + std::to_string(1000 + group);
}

std::vector<std::string> allAccounts() {
    std::vector<std::string> accounts;
    for (int group = 1; group <= kGroups; ++group) accounts.push_back(accountOf(group));
    return accounts;
}

/// One document of many page groups, each with its account and two pages, as a run of statements has them. The
/// groups take the names in turn.
std::string statements(const std::vector<std::string>& names = {}) {
    std::string groups;
    for (int group = 1; group <= kGroups; ++group) {
        const std::string account = accountOf(group);
        const std::string name = names.empty() ? "G" + std::to_string(group) : names[(group - 1) % names.size()];
        groups +=
            afp::pageGroup(name, afp::tag("Account", account) + afp::page("P1", afp::text("Statement " + account)) +
                                     afp::page("P2", afp::text("Terms")));
    }
    return afp::document(groups);
}

/// Every match of the pattern's first group, in order.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    std::vector<std::string> found;
    for (std::sregex_iterator match(text.begin(), text.end(), expression), end; match != end; ++match) {
        found.push_back((*match)[1]);
    }
    return found;
}

std::vector<std::string> withExtension(const Converter& converter, const std::string& extension) {
    std::vector<std::string> paths;
    for (const std::string& name : converter.outputs()) {
        if (std::filesystem::path(name).extension() == extension) paths.push_back(converter.outputPath(name));
    }
    return paths;
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::ranges::sort(texts);
    return texts;
}

/// The attribute values of each page group of an AFP file, in EBCDIC.
std::vector<std::vector<std::string>> groupAttributes(const std::string& afpFile) {
    std::vector<std::vector<std::string>> groups;
    for (const WalkedField& field : walkAfp(afpFile)) {
        if (field.id == FieldId::BeginPageGroup) groups.emplace_back();
        if (field.id != FieldId::TagLogicalElement || groups.empty()) continue;
        // The triplets: length, id, and for an Attribute Value two reserved bytes before the value.
        for (size_t at = 0; at + 1 < field.data.size(); at += static_cast<uint8_t>(field.data[at])) {
            const auto length = static_cast<uint8_t>(field.data[at]);
            if (length < 2) break;
            if (static_cast<uint8_t>(field.data[at + 1]) == 0x36)
                groups.back().push_back(field.data.substr(at + 4, length - 4));
        }
    }
    return groups;
}

// Where page groups share a name, each still carries its own.
TEST(GroupAttributes, ReachTheAFPPageGroupsOfAOneDocumentRun) {
    std::vector<std::vector<std::string>> expected;
    for (const std::string& account : allAccounts()) expected.push_back({ebcdic(account)});
    const std::pair<const char*, std::vector<std::string>> namings[] = {{"names of their own", {}},
                                                                        {"names in turn", {"EVEN", "ODD"}}};
    for (const auto& [what, names] : namings) {
        SCOPED_TRACE(what);
        Converter converter;
        const ProcessResult result = converter.convert(statements(names), {"-AFP"});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(groupAttributes(readFile(converter.onlyOutput())), expected);
    }
}

// A later group of an earlier one's name is a bookmark of its own.
TEST(GroupAttributes, BecomeTheBookmarksOfAOneDocumentRun) {
    std::vector<std::string> expected;
    for (const std::string& account : allAccounts()) expected.push_back("Account: " + account);
    const std::pair<const char*, std::vector<std::string>> namings[] = {
        {"names of their own", {}}, {"names in turn", {"SAMEGRP", "OTHERGRP"}}, {"one name", {"SAMEGRP"}}};
    for (const auto& [what, names] : namings) {
        SCOPED_TRACE(what);
        Converter converter;
        const ProcessResult result = converter.convert(statements(names), {"-PDF", "-bm"});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::string outline = outputOf({"qpdf", "--json", "--json-key=outlines", converter.onlyOutput()});
        EXPECT_EQ(matches(outline, R"re("title": "([^"]*)")re"), expected);
    }
}

// The bookmarks take a group's attributes at the next page, however the groups around it hold them.
TEST(GroupAttributes, BecomeBookmarksFromGroupsWithoutPagesAndFromAttributesAfterThePages) {
    const auto statement = [](int group) { return afp::page("P", afp::text("Statement " + accountOf(group))); };
    const auto tag = [](int group) { return afp::tag("Account", accountOf(group)); };
    const std::string groups = afp::pageGroup("G1", tag(1) + statement(1)) + afp::pageGroup("G2", tag(2)) +
                               afp::pageGroup("G3", tag(3)) + afp::pageGroup("G4", statement(4) + tag(4)) +
                               afp::pageGroup("G5", tag(5) + statement(5)) + afp::pageGroup("G6", tag(6)) +
                               afp::pageGroup("G7", statement(7) + tag(7));
    Converter converter;
    const ProcessResult result = converter.convert(afp::document(groups), {"-PDF", "-bm"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string outline = outputOf({"qpdf", "--json", "--json-key=outlines", converter.onlyOutput()});
    std::vector<std::string> expected;
    for (int group = 1; group <= 7; ++group) expected.push_back("Account: " + accountOf(group));
    EXPECT_EQ(matches(outline, R"re("title": "([^"]*)")re"), expected);
}

// Each page group is a document of its own, with an index file and, in PDF/A, its metadata.
TEST(GroupAttributes, ReachTheIndexFileAndTheMetadataOfEachDocument) {
    Converter converter;
    const ProcessResult result = converter.convert(statements(), {"-PDFA", "-DOC_INDEX:xml"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;

    std::vector<std::string> indexed, described;
    for (const std::string& path : withExtension(converter, ".xml")) {
        const std::vector<std::string> values = matches(readFile(path), "<Value>([^<]*)</Value>");
        EXPECT_EQ(values.size(), 1u) << path;
        indexed.insert(indexed.end(), values.begin(), values.end());
    }
    for (const std::string& path : withExtension(converter, ".pdf")) {
        const std::vector<std::string> values =
            matches(outputOf({"pdfinfo", "-meta", path}), "<zul:Value>([^<]*)</zul:Value>");
        EXPECT_EQ(values.size(), 1u) << path;
        described.insert(described.end(), values.begin(), values.end());
    }
    EXPECT_EQ(sorted(indexed), allAccounts());
    EXPECT_EQ(sorted(described), allAccounts());
}

}  // namespace
