#include <initializer_list>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Index/woxIndexFile.h"
#include "tests/support/PoolTest.h"

namespace {

class IndexFile : public test::PoolTest {
protected:
    IndexFile() {
        theIni().setIndexFilePath((dir / "").c_str());
        file.setIndexFilePath(theIni().getIndexFilePath());
        file.setRecordDelimiter(';');
        file.setIndexRecordStructure("DOC_COUNTER;PDFFILE;INDEX;PAGE_NR;index;\"c\"");
        file.setPDFFileName("/out/a.pdf");
    }

    void writeDocument(const char* name, std::initializer_list<std::pair<const char*, bool>> pages) {
        file.setDocumentIndexFile(name);
        file.setDocumentCounter();
        file.resetIndexRecordList();
        for (const auto& [text, duplicate] : pages) {
            file.newIndexRecord();
            file.setIndex(text);
            file.setDuplicateRecord(duplicate);
            file.setIndexRecordList();
        }
        file.write();
    }

    woxIndexFile file;
};

TEST_F(IndexFile, WritesALinePerRunOfPagesAndAppendsByFileName) {
    writeDocument("one", {{"A", false}, {"a", false}, {"B", false}});
    writeDocument("two", {{"Z", false}});
    writeDocument("one", {{"A", false}, {"X", true}, {"X", true}});

    EXPECT_EQ(test::readFile(dir / "one"),
              "1;a.pdf;A;2;;\"c\";\r\n1;a.pdf;B;3;;\"c\";\r\n"
              "3;a.pdf;A;1;;\"c\";\r\n3;a.pdf;X;2;;\"c\";\r\n3;a.pdf;X;3;;\"c\";\r\n");
    EXPECT_EQ(test::readFile(dir / "two"), "2;a.pdf;Z;1;;\"c\";\r\n");
}

TEST_F(IndexFile, ReportsAFileThatCannotBeOpened) {
    EXPECT_EQ(test::messageThrownBy([&] {
                  writeDocument("no/file", {{"A", false}});
              }),
              "E155: Error while opening the Index File (" + dir / "no/file" + "), leaving...");
}

}  // namespace
