#include "deplibs/wox/libpdf/File.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace zpdf {
namespace {

/// Long enough to be compressed whole, and unlike any other test's: the files of a run share what they compressed.
std::string longStream(char seed) {
    std::string data;
    for (int line = 0; data.size() < 40'000; ++line) {
        data += "glyph " + std::to_string(line * 7919 % 1009) + seed + " moves on by " + std::to_string(line % 97);
        data += '\n';
    }
    return data;
}

/// A file of one stream, inflated back from what the file holds.
std::string writtenAndInflated(const std::string& data) {
    std::string bytes;
    File file(std::make_unique<MemoryOutput>(bytes), FileOptions{}, Version::v1_4);
    const Ref stream = file.addStream(Dict(), data);
    file.finish(file.add(Dict().setName("Type", "Catalog").set("Stream", stream)), file.add(Dict()));
    const size_t begin = bytes.find("stream\n") + 7;
    const size_t end = bytes.find("\nendstream", begin);
    std::vector<Bytef> inflated(data.size() + 1024);
    uLongf length = inflated.size();
    const auto* stored = reinterpret_cast<const Bytef*>(bytes.data() + begin);
    if (uncompress(inflated.data(), &length, stored, end - begin) != Z_OK) return "(does not inflate)";
    return {reinterpret_cast<const char*>(inflated.data()), length};
}

// A stream that file after file writes again is compressed once, and each file keeps its own data: one that differs
// in a single byte, of the same length, is not taken for it.
TEST(PdfFile, CompressesAStreamThatFilesRepeatOnceAndKeepsEachFilesOwn) {
    const std::string data = longStream('a');
    const std::string changed = [&] {
        std::string bytes = data;
        bytes[bytes.size() / 2] ^= 1;
        return bytes;
    }();
    const std::string other = longStream('b');
    for (const std::string* written : {&data, &data, &data, &changed, &data, &other, &changed}) {
        EXPECT_EQ(writtenAndInflated(*written), *written);
    }
}

/// zlib data of the data at the level.
std::string deflatedAt(const std::string& data, int level) {
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  level) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

// Zlib data that another program compressed are taken as they are where their header says they were compressed at
// least as hard as the file compresses; data compressed faster, which would come out larger than compressing anew, are
// compressed again. A file that compresses nothing holds the data themselves.
TEST(PdfFile, TakesFlateDataOfAStreamCompressedAtLeastAsHardAsItCompresses) {
    const std::string longData = longStream('c');
    const std::string shortData = longData.substr(0, 3000);
    const struct {
        const char* name;
        const std::string& data;
        int level;
        bool compress;
        bool taken;
    } cases[] = {
        {"long, fastest", longData, 1, true, false},   {"long, fast", longData, 4, true, false},
        {"long, default", longData, 6, true, true},    {"long, slowest", longData, 9, true, true},
        {"short, fastest", shortData, 1, true, false}, {"short, fast", shortData, 2, true, true},
        {"not compressed", longData, 9, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string flate = deflatedAt(c.data, c.level);
        ASSERT_FALSE(flate.empty());
        std::string bytes;
        FileOptions options;
        options.compress = c.compress;
        File file(std::make_unique<MemoryOutput>(bytes), options, Version::v1_4);
        const Ref stream = file.addStream(Dict(), c.data, flate);
        file.finish(file.add(Dict().setName("Type", "Catalog").set("Stream", stream)), file.add(Dict()));
        EXPECT_EQ(bytes.find(flate) != std::string::npos, c.taken);
        EXPECT_EQ(bytes.find("/FlateDecode") != std::string::npos, c.compress);
        if (!c.compress) {
            EXPECT_NE(bytes.find(c.data), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zpdf
