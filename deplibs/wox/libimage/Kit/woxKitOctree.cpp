#include "deplibs/wox/libimage/Kit/woxKitOctree.h"

#include <algorithm>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {

Octree::Octree(unsigned mostLeaves, unsigned depth)
    : mostLeaves_(mostLeaves), depth_(std::min(depth, kGreatestDepth)) {}

void Octree::add(const Raster& source) {
    const size_t pixelSize = source.isIndexed() ? 1 : kRgbSize;
    woxBytes indexes(source.isIndexed() ? source.width : 0);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* pixel = source.row(y);
        if (source.isIndexed()) {
            unpackIndexes(pixel, source.width, source.bits, indexes.data());
            pixel = indexes.data();
        }
        // Pages are mostly runs of one colour, and the whole of a run ends in one leaf.
        for (const uint8_t* end = pixel + source.width * pixelSize; pixel != end;) {
            const size_t alike = std::mismatch(pixel + pixelSize, end, pixel).second - pixel;
            const size_t run = alike / pixelSize + 1;
            add(source.isIndexed() ? source.palette[*pixel] : colorOf(pixel[0], pixel[1], pixel[2]), run);
            pixel += run * pixelSize;
        }
    }
}

void Octree::add(_woxRGBQuad color, uint64_t pixels) {
    std::unique_ptr<Node>* link = &root_;
    for (unsigned level = 0;; ++level) {
        if (!*link) {
            *link = std::make_unique<Node>();
            if (level == depth_) {
                (*link)->isLeaf = true;
                ++leafCount_;
            } else {
                reducible_[level].push_back(link->get());
            }
        }
        if ((*link)->isLeaf) break;
        const unsigned shift = 7 - level;
        link = &(*link)->children[(color.red >> shift & 1) << 2 | (color.green >> shift & 1) << 1 |
                                  (color.blue >> shift & 1)];
    }

    Node& leaf = **link;
    leaf.pixels += pixels;
    const uint8_t channels[] = {color.blue, color.green, color.red, color.reserved};
    for (size_t i = 0; i < leaf.sums.size(); ++i) leaf.sums[i] += channels[i] * pixels;
    while (leafCount_ > mostLeaves_) reduce();
}

void Octree::reduce() {
    unsigned level = depth_ - 1;
    while (level > 0 && reducible_[level].empty()) --level;
    Node& node = *reducible_[level].back();
    reducible_[level].pop_back();

    for (std::unique_ptr<Node>& child : node.children) {
        if (!child) continue;
        node.pixels += child->pixels;
        for (size_t i = 0; i < node.sums.size(); ++i) node.sums[i] += child->sums[i];
        child.reset();
        --leafCount_;
    }
    node.isLeaf = true;
    ++leafCount_;
}

std::vector<Octree::Leaf> Octree::leaves() const {
    std::vector<Leaf> leaves;
    if (root_) collect(*root_, leaves);
    return leaves;
}

void Octree::collect(const Node& node, std::vector<Leaf>& leaves) {
    if (node.isLeaf) {
        const auto mean = [&](size_t channel) { return meanOf(node.sums[channel], node.pixels); };
        leaves.push_back({{mean(0), mean(1), mean(2), mean(3)}, node.pixels});
    }
    for (const std::unique_ptr<Node>& child : node.children) {
        if (child) collect(*child, leaves);
    }
}

uint8_t meanOf(uint64_t sum, uint64_t count) {
    return saturatingCast<uint8_t>(static_cast<float>(sum) / static_cast<float>(count) + 0.5f);
}

}  // namespace wox::kit
