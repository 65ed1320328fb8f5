#include "core/Builder/Visitor/woxNameSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string documentFile(int document) {
    return "out/spool_fileA1b2C3." + std::to_string(document) + ".pdf";
}

std::string pageFile(int document, int page) {
    return "out/spool." + std::to_string(document) + "." + std::to_string(page) + ".tif";
}

// Names that differ only in one number are held as ranges; none of a range's neighbours may slip in with them.
TEST(NameSet, HoldsExactlyTheNamesAddedWhateverNumberCounts) {
    woxNameSet names;
    std::vector<std::string> added, others;
    for (int document = 1; document <= 50; document += (document % 7 == 0 ? 3 : 1)) {
        added.push_back(documentFile(document));
        added.push_back(pageFile(document, 1));
        added.push_back(pageFile(7, document));
    }
    for (const char* name : {"out/spool.tif", "out/spool.007.tif", "out/spool.12345678901234567890.tif"}) {
        added.push_back(name);
    }
    for (const std::string& name : added) {
        if (names.contains(name)) continue;  // The pages of document 7 are met twice.
        EXPECT_TRUE(names.insert(name)) << name;
        EXPECT_FALSE(names.insert(name)) << name;
    }
    for (int document : {8, 9, 51, 0}) {
        others.push_back(documentFile(document));
        others.push_back(pageFile(document, 2));
    }
    for (const char* name : {"out/spool.07.tif", "out/spool.7.tif", "out/spool.12345678901234567891.tif",
                             "out/spool_fileA1b2C4.1.pdf", "out/spool_fileA1b2C3.1.pdf.pdf"}) {
        others.push_back(name);
    }
    for (const std::string& name : added) EXPECT_TRUE(names.contains(name)) << name;
    for (const std::string& name : others) EXPECT_FALSE(names.contains(name)) << name;

    names.clear();
    for (const std::string& name : added) EXPECT_FALSE(names.contains(name)) << name;
}

}  // namespace
