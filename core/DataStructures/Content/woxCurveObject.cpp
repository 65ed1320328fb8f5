#include "core/DataStructures/Content/woxCurveObject.h"

#include "core/Builder/woxVisitor.h"

namespace {

constexpr int64_t kPointsPerOrder = 63;
constexpr int64_t kOrderHeaderBytes = 2;
constexpr int64_t kPointBytes = 4;
constexpr woxGOCAOrderCount kMoveToStart = {.orders = 1, .bytes = kOrderHeaderBytes + kPointBytes};

}  // namespace

void woxCurveObject::write(woxVisitor* visitor) {
    visitor->writeCurveObject(this);
}

woxGOCAOrderCount woxCurveObject::getGOCAOrderCount(int points) const {
    woxGOCAOrderCount count;
    if (!isConsecutive()) count += kMoveToStart;
    if (points > 0) {
        const int64_t orders = (points + kPointsPerOrder - 1) / kPointsPerOrder;
        count += {orders, orders * kOrderHeaderBytes + points * kPointBytes};
    }
    return count;
}
