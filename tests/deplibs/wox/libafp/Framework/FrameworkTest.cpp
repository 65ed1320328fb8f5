#include <gmock/gmock.h>

#include <filesystem>

#include "core/Base/woxException.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/General/Logger.h"
#include "deplibs/wox/libafp/Neutral/Document.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Neutral/Spool.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/Paths.h"

namespace wox {
namespace {

using testing::ElementsAre;

TEST(LinkedList, KeepsItsOddPositionRules) {
    int values[] = {0, 1, 2, 3, 4};
    DLinkedList<int> list(false);
    const auto contents = [&] {
        std::vector<int> result;
        for (int* value : list) result.push_back(*value);
        return result;
    };
    for (auto [value, position] : {std::pair{1, 7}, {0, 0}, {3, 2}, {2, 2}, {4, 9}})
        list.insert(&values[value], position);
    EXPECT_THROW(list.remove(6), const char*);
    list.remove(5);
    EXPECT_THAT(contents(), ElementsAre(0, 1, 2, 3));
    list.removeFromList(2, 0);
    list.add(&values[4]);
    EXPECT_THAT(contents(), ElementsAre(0, 1, 4));
}

TEST(LibraryLog, WritesOnlyTheLevelsAskedForAndForgetsADestroyedLogger) {
    const test::TempDir dir;
    initializeLibrary();
    {
        FileLogger logger((dir / "log").c_str());
        logger.setLogLevel(LogLevel::Error);
        DataPool::getSingleton()->attachLogger(&logger);
        testing::internal::CaptureStderr();
        EXPECT_EQ(_ao_logInfoVA("%3000s", "too long"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const Error error(__FILE__, __LINE__, Error::WritingFile, "100%n");
    }
    EXPECT_EQ(_ao_logError("nobody listens"), 0);
    EXPECT_EQ(test::readFile(dir / "log"), "[AFPout] ERROR   : E001: Error while writing file \"100%n\"\r\n");
    finalizeLibrary();
}

TEST(LibraryLog, SkipsTheArgumentsOfALineNoLoggerTakesAndAnswersAsTheFunctionsDo) {
    const test::TempDir dir;
    int evaluated = 0;
    const auto counted = [&] { return ++evaluated; };
    EXPECT_EQ(_ao_logInfoVA("%d", counted()), (_ao_logInfoVA)("%d", 0));  // no library yet

    initializeLibrary();
    {
        ConsoleLogger console;
        console.setLogLevel(LogLevel::Error);
        DataPool::getSingleton()->attachLogger(&console);
        EXPECT_EQ(_ao_logInfo("console only"), (_ao_logInfo)("console only"));
        EXPECT_EQ(_ao_logInfo(nullptr), (_ao_logInfo)(nullptr));

        FileLogger file((dir / "log").c_str());
        file.setLogLevel(LogLevel::Debug);
        DataPool::getSingleton()->attachLogger(&file);
        EXPECT_EQ(_ao_logInfoVA("%d", counted()), (_ao_logInfoVA)("%d", 0));
        EXPECT_EQ(_ao_logWarning("dropped"), (_ao_logWarning)("dropped"));
        EXPECT_EQ(evaluated, 0);
        EXPECT_EQ(_ao_logDebugInfoVA("n=%d", counted()), 2);
        EXPECT_EQ(_ao_logDebugInfo("plain"), 2);
    }
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(test::readFile(dir / "log"), "[AFPout] DEBUG   : n=1\r\n[AFPout] DEBUG   : plain\r\n");
    finalizeLibrary();
}

TEST(TextItem, NeverGivesMoreBytesThanItHolds) {
    Text text("a\0cde", 5, {});
    EXPECT_EQ(text.getBytes().size(), 5u);
    text.setText("xy");
    EXPECT_EQ(text.getLength(), 5);
    EXPECT_EQ(asText(text.getBytes()), "xy");
}

class SpoolOfFiles : public testing::Test {
protected:
    void start(std::unique_ptr<DataStream> stream) {
        spool_.attachOutputStream(std::move(stream));
        spool_.initialize();
        spool_.addDocument(document_);
    }
    void add(const char* name, const std::string& content) {
        document_->addFileObject(make<FileObject>(dir_.write(name, content).c_str(), true));
    }
    int flush() { return spool_.flush(spool_.getOutputStream(), WriteMode::With5A, nullptr); }

    test::TempDir dir_;
    Spool spool_;
    Ref<Document> document_ = make<Document>();
};

TEST_F(SpoolOfFiles, WritesEachChildOnceAndReleasesIt) {
    start(test::memoryStream());
    const std::string large(10'000, 'a');
    add("first", large);
    EXPECT_EQ(flush(), kStillOpen);
    EXPECT_EQ(flush(), kStillOpen);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
    add("second", "b");
    spool_.finalize();
    EXPECT_EQ(test::contentOf(*spool_.getOutputStream()), large + "b");
}

TEST_F(SpoolOfFiles, FailsOnAMissingPageAndThenWritesNothingTwice) {
    start(test::memoryStream());
    add("first", "a");
    document_->addFileObject(make<FileObject>("/no/such/page", false));
    try {
        flush();
        FAIL();
    } catch (Error* caught) {
        EXPECT_EQ(std::unique_ptr<Error>(caught)->getCode(), Error::WritingFile);
    }
    spool_.finalize();
    EXPECT_EQ(test::contentOf(*spool_.getOutputStream()), "a");
}

TEST_F(SpoolOfFiles, ReportsAFullDisk) {
    auto file = std::make_unique<woxFileStream>("/dev/full");
    file->setOperationType(woxFileStream::Operation::Write);
    start(std::make_unique<DataStream>(std::move(file)));
    add("page", "a");
    try {
        spool_.finalize();
        FAIL();
    } catch (woxException* caught) {
        EXPECT_THAT(std::unique_ptr<woxException>(caught)->getExcMsg(), testing::StartsWith("E075"));
    }
}

}  // namespace
}  // namespace wox
