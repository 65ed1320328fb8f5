#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "deplibs/wox/libimage/Kit/CxImage.h"

namespace wox::kit {

/// Finds a palette by merging similar colours, the most recent and most alike first, until few enough are left.
class Octree {
public:
    struct Leaf {
        _woxRGBQuad color;
        uint64_t pixels;
    };

    /// `depth` is how many high bits of each channel tell colours apart.
    Octree(unsigned mostLeaves, unsigned depth);

    /// Takes 1, 4, 8 and 24 bits.
    void add(const Raster& source);
    unsigned leafCount() const { return leafCount_; }
    std::vector<Leaf> leaves() const;

private:
    static constexpr unsigned kGreatestDepth = 8;

    struct Node {
        bool isLeaf = false;
        uint64_t pixels = 0;
        std::array<uint64_t, 4> sums = {};  ///< In the order of a palette entry.
        std::array<std::unique_ptr<Node>, 8> children;
    };

    void add(_woxRGBQuad color, uint64_t pixels);
    void reduce();
    static void collect(const Node& node, std::vector<Leaf>& leaves);

    unsigned mostLeaves_;
    unsigned depth_;
    unsigned leafCount_ = 0;
    std::unique_ptr<Node> root_;
    std::array<std::vector<Node*>, kGreatestDepth> reducible_;  ///< The inner nodes of each level, newest last.
};

/// The rounded mean of `count` samples of 8 bits.
uint8_t meanOf(uint64_t sum, uint64_t count);

}  // namespace wox::kit
