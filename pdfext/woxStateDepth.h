#pragma once

#include <utility>

/// How deep a page has nested something that it opens and closes again, and whether it went deeper than
/// `kMaxDepth`.
template <int MaxDepth>
class woxNestingDepth {
public:
    static constexpr int kMaxDepth = MaxDepth;

    void beginPage() {
        depth_ = 0;
        exceeded_ = false;
    }
    /// True the first time on the page that a level lies deeper than `kMaxDepth`.
    bool enter() { return ++depth_ > kMaxDepth && !std::exchange(exceeded_, true); }
    void leave() {
        if (depth_ > 0) --depth_;
    }
    /// Whether the page nested too deep, for the library's abort callback.
    bool exceeded() const { return exceeded_; }

private:
    int depth_ = 0;
    bool exceeded_ = false;
};

/// The graphics states that a page has saved and not restored. The library keeps a whole copy of the state for each
/// level, and a device its own part of it as well, a kilobyte a level and more: a page that saves hundreds of
/// thousands of levels, which no producer writes, would take gigabytes. Drawing stops once a page nests deeper than
/// `kMaxDepth`, and the page keeps what it drew before.
using woxStateDepth = woxNestingDepth<10'000>;

/// The forms that a page draws inside one another. The library draws forms nested no deeper than `kMaxDepth` and
/// leaves out what lies deeper without a word, so the devices count the levels to tell of the loss.
using woxFormDepth = woxNestingDepth<100>;
