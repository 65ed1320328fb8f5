#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"

#include "deplibs/wox/libafp/Triplets/NameTriplets.h"

namespace wox::afp {
namespace {

constexpr size_t kFieldLimit = 32500;

}  // namespace

void ResCharacterSet::addFontDescriptor(const char* description, const FontDescriptor::Design& design,
                                        const char* familyName, const char* typefaceName) {
    descriptor_ = make<FontDescriptor>(description, design);
    if (familyName) descriptor_->addTriplet(make<FQNTriplet>(FQNTriplet::FontFamilyName, familyName));
    if (typefaceName) descriptor_->addTriplet(make<FQNTriplet>(FQNTriplet::FontTypefaceName, typefaceName));
}

void ResCharacterSet::addFontOrientation(const FNORepeatingGroup::Metrics& metrics) {
    if (!orientation_) orientation_ = make<FontOrientation>();
    orientation_->addRepeatingGroup(make<FNORepeatingGroup>(metrics));
}

void ResCharacterSet::addFontPosition(const FNPRepeatingGroup::Metrics& metrics) {
    if (!position_) position_ = make<FontPosition>();
    position_->addRepeatingGroup(make<FNPRepeatingGroup>(metrics));
}

void ResCharacterSet::addGlyph(const Rotations& rotations, woxByteSpan pattern, uint16_t boxWidth, uint16_t boxHeight) {
    for (size_t turns = 0; turns < rotations.size(); ++turns) {
        if (rotations[turns]) addToIndex(indexes_[turns], *rotations[turns]);
    }
    if (!patternsMap_) patternsMap_ = make<FontPatternsMap>();
    patternsMap_->addRepeatingGroup(make<FNMRepeatingGroup>(boxWidth, boxHeight, static_cast<int>(patternBytes_)));
    addPattern(pattern);
    ++glyphCount_;
}

void ResCharacterSet::addToIndex(IndexFields& fields, _CharacterDetails glyph) const {
    glyph.gcgid = fillGlyphNameForGCGIDValidity(glyph.gcgid.get());
    const auto unitBase = control_ ? control_->getMetricsUnitBaseX() : FontControl::MetricsUnitBase::Fixed;
    if (fields.empty() || size_t{fields.back()->getTotalLength()} + FNIRepeatingGroup::kLength > kFieldLimit)
        fields.push_back(make<FontIndex>());
    fields.back()->addRepeatingGroup(
        make<FNIRepeatingGroup>(glyph, type_ == FontType::SharedPattern ? 0 : glyphCount_, unitBase));
}

void ResCharacterSet::addPattern(woxByteSpan pattern) {
    constexpr size_t kRoom = kFieldLimit - kIntroducerLength;
    patternBytes_ += pattern.size();
    // Only a pattern too large for any one field is cut.
    do {
        const woxByteSpan piece = clampedSpan(pattern, 0, kRoom);
        if (patterns_.empty() || patterns_.back()->getCurrentOffset() + piece.size() > kRoom)
            patterns_.push_back(make<FontPatterns>());
        patterns_.back()->addData(piece);
        pattern = pattern.subspan(piece.size());
    } while (!pattern.empty());
}

int ResCharacterSet::initialize() {
    _ao_logDebugInfo("wox::afp::ResCharacterSet::initialize");
    if (!isInitialized()) addBeginFont();
    return Container::initialize();
}

int ResCharacterSet::finalize() {
    _ao_logDebugInfo("wox::afp::ResCharacterSet::finalize");
    if (!isInitialized()) initialize();
    if (control_) completeControl();
    for (Writable* field :
         std::initializer_list<Writable*>{descriptor_, control_, patternsMap_, orientation_, position_})
        addChild(field);

    using enum FNORepeatingGroup::CharacterRotation;
    constexpr FNORepeatingGroup::CharacterRotation kRotations[] = {None, By90, By180, By270};
    size_t indexFields = 0;
    for (size_t turns = 0; turns < indexes_.size(); ++turns) {
        if (orientation_) orientation_->setFNINumber(kRotations[turns], static_cast<int>(indexFields));
        addFNISFI(indexes_[turns]);
        indexFields += indexes_[turns].size();
    }
    addFNGSFI();
    setInitialize(false);
    return addChild(make<EndFont>(getName()));
}

void ResCharacterSet::completeControl() {
    const bool isRaster = type_ == FontType::Raster;
    control_->setFNMRGLen(isRaster ? FontControl::FNMRGLen::Raster : FontControl::FNMRGLen::None);
    if (!isRaster) return;
    control_->setFNIRGLen(FNIRepeatingGroup::kLength);
    control_->setRasPatternDataCount(static_cast<int>(patternBytes_));
}

void ResCharacterSet::addFNISFI(const IndexFields& fields) {
    for (FontIndex* field : fields) addChild(field);
}

void ResCharacterSet::addFNGSFI() {
    for (FontPatterns* field : patterns_) addChild(field);
}

}  // namespace wox::afp
