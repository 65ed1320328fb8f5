#include "deplibs/wox/libimage/General/woxImgIOCACompression.h"

#include <utility>

namespace {

constexpr std::pair<zioca::Compression, WOXIMG_COMPRESSION> kCompressions[] = {
    {zioca::Compression::IbmMmr, WOXIMG_COMPRESSION::IbmMmr},
    {zioca::Compression::None, WOXIMG_COMPRESSION::Uncompressed},
    {zioca::Compression::Rl4, WOXIMG_COMPRESSION::IocaRl4},
    {zioca::Compression::Abic, WOXIMG_COMPRESSION::IocaAbic},
    {zioca::Compression::ConcatenatedAbic, WOXIMG_COMPRESSION::IocaAbicConcat},
    {zioca::Compression::Os2Color, WOXIMG_COMPRESSION::IocaOs2Color},
    {zioca::Compression::TiffLzw, WOXIMG_COMPRESSION::Lzw},
    {zioca::Compression::G3Huffman, WOXIMG_COMPRESSION::G3_1D},
    {zioca::Compression::G3Read, WOXIMG_COMPRESSION::G3_2D},
    {zioca::Compression::G4, WOXIMG_COMPRESSION::G4},
    {zioca::Compression::Jpeg, WOXIMG_COMPRESSION::Jpeg},
};

}  // namespace

WOXIMG_COMPRESSION getImgLibCompression(zioca::Compression id) {
    for (const auto& [ioca, library] : kCompressions) {
        if (ioca == id) return library;
    }
    return WOXIMG_COMPRESSION::Unknown;
}

std::optional<zioca::Compression> getIOCACompression(WOXIMG_COMPRESSION compression) {
    for (const auto& [ioca, library] : kCompressions) {
        if (library == compression) return ioca;
    }
    return std::nullopt;
}
