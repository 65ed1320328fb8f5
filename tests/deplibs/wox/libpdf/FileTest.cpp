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

}  // namespace
}  // namespace zpdf
