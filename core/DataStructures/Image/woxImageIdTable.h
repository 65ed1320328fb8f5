#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

/// Gives each image digest of a run a short id of its own. The ids name page segments in AFP output, where two images
/// with one id would both be shown as the first.
class woxImageIdTable {
public:
    /// Six hexadecimal digits: the digest's hash, or the next free value when another digest has that.
    std::string idFor(std::string_view digest);

private:
    std::unordered_map<uint32_t, std::string> digests_;
};
