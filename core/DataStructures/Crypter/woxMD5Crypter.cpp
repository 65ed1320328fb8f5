#include "core/DataStructures/Crypter/woxMD5Crypter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxBytes.h"

namespace {

constexpr size_t kBlockSize = sizeof(MD5Context::block);
constexpr unsigned kBlockWords = kBlockSize / sizeof(uint32_t);
constexpr unsigned kStepsPerRound = 16;

constexpr uint32_t kSines[4 * kStepsPerRound] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

/// What a step adds of the three other chaining words and of the block.
constexpr uint32_t mix(unsigned step, uint32_t b, uint32_t c, uint32_t d, const uint32_t* block) {
    switch (step / kStepsPerRound) {
    case 0: return ((b & c) | (~b & d)) + block[step];
    case 1: return ((b & d) | (c & ~d)) + block[(5 * step + 1) % kBlockWords];
    case 2: return (b ^ c ^ d) + block[(3 * step + 5) % kBlockWords];
    default: return (c ^ (b | ~d)) + block[7 * step % kBlockWords];
    }
}

void digestBlock(MD5Context& context, const uint8_t* bytes) {
    uint32_t words[kBlockWords];
    std::memcpy(words, bytes, sizeof words);
    woxMD5Crypter::byteSwap(words, kBlockWords);
    woxMD5Crypter::MD5Transform(context.state.data(), words);
}

}  // namespace

int woxMD5Crypter::initialize() {
    digest_ = {};
    MD5Init(&context_.emplace());
    initialized_ = true;
    return 0;
}

int woxMD5Crypter::update(const unsigned char* data, unsigned long length) {
    if (!context_) return -1;
    MD5Update(&*context_, data, length);
    return 0;
}

int woxMD5Crypter::finalize() {
    if (!context_) return -1;
    MD5Final(digest_.data(), &*context_);
    context_.reset();
    initialized_ = false;
    return 0;
}

woxNullableText woxMD5Crypter::getKey() const {
    return convertKeyToHexString(digest_.data(), sizeof digest_);
}

woxNullableText woxMD5Crypter::generateKey(const unsigned char* data, unsigned long length, unsigned int flags) {
    if (!data) return {};
    initialize();
    if (!isInitialized()) return {};
    update(data, length);
    finalize();
    return flags == 0 ? getKey() : woxNullableText();
}

bool woxMD5Crypter::verifyKey(const char* expected, const unsigned char* data, unsigned long length) {
    return expected && woxUtils::areStringsEqual(expected, generateKey(data, length, 0).get());
}

void woxMD5Crypter::MD5Init(MD5Context* context) {
    if (context) *context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}};
}

void woxMD5Crypter::MD5Update(MD5Context* context, const unsigned char* data, size_t length) {
    for (woxByteSpan rest(data, data ? length : 0); !rest.empty();) {
        const size_t waiting = context->byteCount % kBlockSize;
        const size_t taken = std::min(kBlockSize - waiting, rest.size());
        if (taken == kBlockSize) {
            digestBlock(*context, rest.data());
        } else {
            std::memcpy(&context->block[waiting], rest.data(), taken);
            if (waiting + taken == kBlockSize) digestBlock(*context, context->block.data());
        }
        context->byteCount += taken;
        rest = rest.subspan(taken);
    }
}

void woxMD5Crypter::MD5Final(unsigned char* digest, MD5Context* context) {
    constexpr uint8_t kPadding[kBlockSize] = {0x80};
    uint8_t bitCount[8];
    storeLittleEndian<sizeof bitCount>(bitCount, context->byteCount * 8);

    MD5Update(context, kPadding, kBlockSize - (context->byteCount + sizeof bitCount) % kBlockSize);
    MD5Update(context, bitCount, sizeof bitCount);
    for (const uint32_t word : context->state) {
        storeLittleEndian<sizeof word>(digest, word);
        digest += sizeof word;
    }
}

void woxMD5Crypter::MD5Transform(uint32_t* state, const uint32_t* block) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
#pragma GCC unroll 64
    for (unsigned step = 0; step < 4 * kStepsPerRound; ++step) {
        const uint32_t sum = a + mix(step, b, c, d, block) + kSines[step];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kRotations[step / kStepsPerRound][step % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void woxMD5Crypter::byteSwap(uint32_t* words, unsigned int count) {
    if (std::endian::native == std::endian::little) return;
    for (unsigned int i = 0; i < count; ++i) words[i] = __builtin_bswap32(words[i]);
}

woxNullableText woxMD5Crypter::convertKeyToHexString(const unsigned char* data, unsigned int length) {
    if (!data || length == 0) return {};
    return woxUtils::bin2hex({data, length}, false);
}
