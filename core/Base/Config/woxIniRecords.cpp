#include "core/Base/Config/woxIniRecords.h"

#include "deplibs/wox/common/woxText.h"

bool _ScaleSize::assertSize(_woxFloatPoint size) const {
    if ((size.x <= 0 && size.y <= 0) || (width <= 0 && height <= 0)) return false;
    // The tolerance raises the limits for every condition.
    const double widthLimit = width + widthTolerance;
    const double heightLimit = height + heightTolerance;
    switch (condition) {
    case Condition::GreaterThan: return size.x > widthLimit || size.y > heightLimit;
    case Condition::LessThan: return size.x < widthLimit || size.y < heightLimit;
    case Condition::NotEqual: return size.x != widthLimit || size.y != heightLimit;
    case Condition::None: break;
    }
    return false;
}

bool _ScaleSize::assertSize(_woxFloatPoint size, int sizeResolution) const {
    if (sizeResolution <= 0 || sizeResolution == resolution) return assertSize(size);
    const double factor = static_cast<double>(resolution) / sizeResolution;
    return assertSize({static_cast<float>(size.x * factor), static_cast<float>(size.y * factor)});
}

std::string_view _ImagePassThrough::normalize() {
    if (!normalizedText) {
        std::string list = lowerCase(text.view());
        std::erase(list, ' ');
        normalizedText = ',' + list + ',';
    }
    return normalizedText.view();
}
