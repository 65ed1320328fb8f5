#pragma once

#include <GfxState.h>

/// What a page draws: its strokes, fills and clips, each weighing one and a point for each point of its path, and its
/// strings, images and shadings, weighing one. A form that draws another twice, which draws the next twice, makes a
/// few kilobytes of file draw a million strokes at twenty levels and a billion at thirty; each costs the device of PDF
/// input page objects in proportion to its weight, and the rasteriser its time. Drawing stops once a page weighs more
/// than `kMostWeight`, about half a gigabyte of page objects, and the page keeps what it drew before.
class woxPageMarks {
public:
    static constexpr long long kMostWeight = 1'000'000;

    /// The weight of the state's current path: one, and one for each of its points.
    static long long weightOfPath(const GfxState* state) {
        long long weight = 1;
        const GfxPath* path = state ? state->getPath() : nullptr;
        for (int i = 0; path && i < path->getNumSubpaths(); ++i) weight += path->getSubpath(i)->getNumPoints();
        return weight;
    }

    void beginPage() { weight_ = 0; }
    /// Counts one mark: false once the page weighs too much, where the mark is left out.
    bool add(long long weight = 1) {
        const bool exceededBefore = exceeded();
        weight_ += weight;
        firstLeftOut_ = !exceededBefore && exceeded();
        return !exceeded();
    }
    /// Whether the mark counted last was the first one left out, where the loss is told.
    bool firstLeftOut() const { return firstLeftOut_; }
    /// Whether the page weighs too much, for the library's abort callback.
    bool exceeded() const { return weight_ > kMostWeight; }

private:
    long long weight_ = 0;
    bool firstLeftOut_ = false;
};
