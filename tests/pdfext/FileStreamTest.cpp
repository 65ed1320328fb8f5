#include <Object.h>
#include <Stream.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pdfext/woxPDFFileStream.h"
#include "tests/support/Paths.h"

namespace {

constexpr Goffset kBlock = static_cast<Goffset>(woxPDFFileBlocks::kBlockSize);

/// Three blocks and a part of a fourth, each byte telling its place.
std::string fileBytes() {
    std::string bytes(static_cast<size_t>(3 * kBlock + 1234), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

std::unique_ptr<BaseStream> fileStreamOver(const std::string& path) {
    std::shared_ptr<woxPDFFileBlocks> file = woxPDFFileBlocks::open(path.c_str());
    if (!file) return nullptr;
    const Goffset size = file->size();
    return std::make_unique<woxPDFFileStream>(std::move(file), 0, size, Object(objNull));
}

/// A file of `fileBytes()` and the stream over it.
struct OpenedFile {
    test::TempDir dir;
    std::string bytes = fileBytes();
    std::string path = dir.write("input.pdf", bytes);
    std::unique_ptr<BaseStream> stream = fileStreamOver(path);
};

/// What the library's readers ask of a stream over a file, written down as they get it.
std::string traceOf(BaseStream& file, Goffset start, bool limited, Goffset length) {
    std::string trace;
    const auto note = [&](auto value) { trace += std::to_string(value) + ' '; };
    const std::unique_ptr<Stream> sub(file.makeSubStream(start, limited, length, Object(objNull)));
    auto& stream = static_cast<BaseStream&>(*sub);
    stream.reset();
    note(stream.getStart());
    note(stream.getLength());
    for (int i = 0; i < 10; ++i) note(stream.getChar());
    note(stream.lookChar());
    note(stream.getPos());
    unsigned char buffer[100'000];
    const int got = stream.doGetChars(static_cast<int>(sizeof buffer), buffer);
    note(got);
    for (int i = 0; i < got; i += 997) note(buffer[i]);
    note(stream.getPos());
    note(stream.getChar());
    for (const auto& [pos, dir] : {std::pair<Goffset, int>{100, -1},
                                   {start + kBlock - 3, 0},
                                   {start + 5, 0},
                                   {start - 1, 0},
                                   {Goffset{1} << 40, 0},
                                   {Goffset{1} << 40, -1}}) {
        stream.setPos(pos, dir);
        note(stream.getPos());
        for (int i = 0; i < 6; ++i) note(stream.getChar());
        note(stream.getPos());
    }
    stream.moveStart(3);
    note(stream.getStart());
    note(stream.getLength());
    note(stream.getChar());
    const std::unique_ptr<BaseStream> copy(stream.copy());
    copy->reset();
    int count = 0;
    while (copy->getChar() != EOF) ++count;
    note(count);
    note(copy->getPos());
    return trace;
}

// The library reads its input files through this stream as it reads a buffer through its own memory stream, so the
// two must answer every request alike: across the blocks, past the ends, from the end, and in the streams made of
// streams.
TEST(PDFFileStream, ReadsAFileAsTheLibraryReadsTheSameBytesInMemory) {
    const OpenedFile input;
    ASSERT_TRUE(input.stream);
    BaseStream& file = *input.stream;
    const std::string& bytes = input.bytes;
    MemStream memory(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull));
    const Goffset size = static_cast<Goffset>(bytes.size());
    const struct {
        Goffset start;
        bool limited;
        Goffset length;
    } cases[] = {
        {0, false, 0},
        {kBlock - 4, true, 20},
        {kBlock + 17, true, 2 * kBlock},
        {size - 50, true, 200},
        {2 * kBlock, false, 0},
        {size - 1, false, 0},
        {size, true, 10},
        {size + 100, false, 0},
        {5, true, 0},
        {3 * kBlock - 1, true, 2},
    };
    for (const auto& [start, limited, length] : cases) {
        SCOPED_TRACE(std::to_string(start) + (limited ? " limited " : " to the end ") + std::to_string(length));
        EXPECT_EQ(traceOf(file, start, limited, length), traceOf(memory, start, limited, length));
    }
}

// A spool that another program truncates while it is converted: what was read stays, and the rest ends the stream
// where the file now ends, as in a file cut short, instead of stopping the process.
TEST(PDFFileStream, EndsWhereAFileCutShortWhileItIsReadEnds) {
    const OpenedFile input;
    ASSERT_TRUE(input.stream);
    input.stream->reset();
    EXPECT_EQ(input.stream->getChar(), static_cast<unsigned char>(input.bytes[0]));

    const auto kept = static_cast<size_t>(kBlock + 1000);
    std::filesystem::resize_file(input.path, kept);
    const std::unique_ptr<Stream> rest(input.stream->makeSubStream(0, false, 0, Object(objNull)));
    rest->reset();
    std::string read;
    for (int c; (c = rest->getChar()) != EOF;) read += static_cast<char>(c);
    EXPECT_EQ(read, input.bytes.substr(0, kept));
}

TEST(PDFFileStream, OpensOnlyRegularFiles) {
    const test::TempDir dir;
    EXPECT_FALSE(woxPDFFileBlocks::open((dir / "missing.pdf").c_str()));
    EXPECT_FALSE(woxPDFFileBlocks::open(dir.path().c_str()));
    EXPECT_FALSE(woxPDFFileBlocks::open(nullptr));
    EXPECT_EQ(woxPDFFileBlocks::open(dir.write("empty.pdf", "").c_str())->size(), 0);
}

}  // namespace
