#include "core/DataStructures/Streams/woxFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/Base/woxUtils.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

/// Puts another file in the place of a standard stream for its lifetime.
class Redirection {
public:
    Redirection(std::FILE* standard, std::FILE* replacement) : standard_(standard), saved_(dup(fileno(standard))) {
        std::fflush(standard);
        dup2(fileno(replacement), fileno(standard));
    }
    ~Redirection() {
        dup2(saved_, fileno(standard_));
        close(saved_);
        std::clearerr(standard_);
    }

private:
    std::FILE* standard_;
    int saved_;
};

using FileStream = test::PoolTest;

void expectToRead(const char* name, const std::string& content) {
    woxFileStream stream(name);
    stream.open();
    stream.setIf5A();
    EXPECT_EQ(stream.getDataLen(), std::ssize(content));
    EXPECT_TRUE(restOf(stream, "I001") == content);
    stream.setOffset(1);
    EXPECT_EQ(stream.getByte(), 1);
    stream.close();
}

}  // namespace

TEST_F(FileStream, DeliversTheSameBytesByNameByRedirectionAndThroughAPipe) {
    for (const size_t size : {size_t{4096}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk}) {
        SCOPED_TRACE(size);
        const std::string content = patternOf(size);
        const std::string path = dir.write("input", content);
        expectToRead(path.c_str(), content);

        const woxHandle<std::FILE, pclose> pipe(popen(("cat " + path).c_str(), "r"));
        const woxFileHandle file(std::fopen(path.c_str(), "rb"));
        for (std::FILE* source : {pipe.get(), file.get()}) {
            const Redirection input(stdin, source);
            expectToRead("stdin", content);
            EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);
        }
    }
}

TEST_F(FileStream, StandardInputTellsItsFormatAndIsThenReadFromItsStart) {
    const std::string content = "%PDF-1.4\n" + patternOf(3 * kChunk);
    const std::string path = dir.write("input", content);
    const woxHandle<std::FILE, pclose> pipe(popen(("cat " + path).c_str(), "r"));
    const woxFileHandle file(std::fopen(path.c_str(), "rb"));
    for (std::FILE* source : {pipe.get(), file.get()}) {
        const Redirection input(stdin, source);
        EXPECT_EQ(woxUtils::getFileFormat(theIni(), "stdin"), _woxFileFormat::PDF);
        woxFileStream stream("stdin");
        stream.open();
        EXPECT_EQ(stream.getDataLen(), std::ssize(content));
        EXPECT_TRUE(restOf(stream, "I001") == content);
    }
}

TEST_F(FileStream, ReadsValuesAndLinesAcrossChunks) {
    woxFileStream stream(dir.write("input", std::string(kChunk - 2, '.') + "A\r\nB").c_str());
    stream.open();
    stream.skipBytes(kChunk - 2);
    EXPECT_EQ(stream.getInt(), 0x410D0A42u);

    stream.setOffset(0);
    stream.skipBytes(kChunk - 2);
    char line[8];
    EXPECT_EQ(stream.getASCIICharsUptoCRLF(line, sizeof line), 2);
    EXPECT_STREQ(line, "A");
    EXPECT_EQ(stream.getByte(), 'B');
}

TEST_F(FileStream, DeliversNoStaleByteAfterMovingToTheEnd) {
    woxFileStream stream(dir.write("input", "Zabc").c_str());
    stream.open();
    stream.setIf5A();
    EXPECT_TRUE(stream.is5A());
    for (const long offset : {4, 100}) {
        EXPECT_EQ(codeOf([&] { stream.setOffset(offset); }), "I001");
        EXPECT_EQ(restOf(stream, "I001"), "");
        stream.setOffset(-10);
        EXPECT_EQ(stream.getByte(), 'Z');
    }
}

TEST_F(FileStream, ReadsTheWholeFileFromItsStartAndNoMoreThanIsThere) {
    dir.write("sub/input.afp", "abcdef");
    woxFileStream stream("input");
    stream.setFilePath((dir / "sub").c_str());
    stream.setFileExtension("afp");
    stream.open();
    EXPECT_EQ(stream.getDataLen(), 6);
    stream.getByte();
    stream.setDataLen(100);
    stream.read();
    EXPECT_EQ(asText(stream.getData()), "abcdef");
    EXPECT_EQ(stream.getDataLen(), 6);
    EXPECT_EQ(restOf(stream, "I001"), "bcdef");

    stream.close();
    stream.open();
    EXPECT_EQ(restOf(stream, "I001"), "abcdef");
}

TEST_F(FileStream, NamesWhatKeepsItFromReading) {
    woxFileStream missing((dir / "missing").c_str());
    EXPECT_THAT(test::messageThrownBy([&] { missing.open(); }), testing::MatchesRegex("E098.*missing.*No such file.*"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(codeOf([&] { missing.setIf5A(); }), "E061");
    EXPECT_EQ(codeOf([&] { missing.getByte(); }), "E158");

    woxFileStream empty(dir.write("empty", "").c_str());
    empty.open();
    EXPECT_EQ(codeOf([&] { empty.setIf5A(); }), "E072");
    EXPECT_EQ(codeOf([&] { empty.getByte(); }), "I001");

    woxFileStream directory(dir.path().c_str());
    directory.open();
    EXPECT_EQ(codeOf([&] { directory.getByte(); }), "E073");
}

TEST_F(FileStream, CreatesTheSuffixDirectoriesBelowAnExistingPath) {
    woxFileStream stream;
    stream.setName("doc");
    stream.setProperty(woxStream::PROP_FILE_PATH, (dir / "missing").c_str());
    stream.setProperty(woxStream::PROP_FILE_PATH_SUFFIX, "a/b");
    stream.setProperty(woxStream::PROP_FILE_EXTENSION, "afp");
    EXPECT_EQ(test::messageThrownBy([&] { stream.open(); }),
              "E098: Unable to open file (doc). Reason: Unable to make output sub directories");

    stream.setFilePath(dir.path().c_str());
    stream.open();
    stream.write(asBytes("content"));
    stream.close();
    EXPECT_EQ(stream.getName(), dir / "a/b/doc.afp");
    EXPECT_EQ(test::readFile(dir / "a/b/doc.afp"), "content");
}

TEST_F(FileStream, ReportsAFullDiskEvenForTheLastBytes) {
    const woxFileHandle full(std::fopen("/dev/full", "wb"));
    for (const char* name : {"/dev/full", "stdout"}) {
        for (const size_t size : {size_t{3}, kChunk}) {
            const std::string code = codeOf([&] {
                const Redirection output(stdout, full.get());
                woxFileStream stream;
                stream.setName(name);
                stream.open();
                stream.write(asBytes(std::string(size, 'x')));
                stream.close();
            });
            EXPECT_EQ(code, "E075") << name << ' ' << size;
        }
    }
}
