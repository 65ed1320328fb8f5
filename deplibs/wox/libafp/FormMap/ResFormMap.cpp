#include "deplibs/wox/libafp/FormMap/ResFormMap.h"

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {

int MediumSettings::createAndSetPagePosition1(uint16_t xOffset, uint16_t yOffset) {
    return position2_ ? kRefused : createOnce(position1_, xOffset, yOffset);
}

int MediumSettings::createAndSetPagePosition2() {
    return position1_ ? kRefused : createOnce(position2_);
}

int MediumSettings::addPGP2RepeatingGroup(const PagePosition2::Side& side) {
    if (!position2_) return refuse("\tNo Page Position (Format 2) exist to add repeating group");
    position2_->addRepeatingGroup(side);
    return kDone;
}

int MediumSettings::createAndSetMediumDescriptor(const Descriptor::Measures& measures, uint8_t flags,
                                                 MediumDescriptor::eOrientation rotation) {
    return createOnce(medium_, measures, flags, rotation);
}

int MediumSettings::writeAs(const char* className, const char* announcement, DataStream* stream, WriteMode mode) {
    _ao_logDebugInfoVA("wox::afp::%s::write", className);
    if (!stream) return refuse("\tStream = (NULL)");
    _ao_logInfo(announcement);
    return writeWhole(stream, mode);
}

int DocumentEnvironmentGroup::initialize() {
    placeChild(make<BeginDocumentEnvironmentGroup>(), Position::Front);
    return Container::initialize();
}

int DocumentEnvironmentGroup::finalize() {
    addChild(make<EndDocumentEnvironmentGroup>());
    return Container::finalize();
}

int DocumentEnvironmentGroup::write(DataStream* stream, WriteMode mode, ResumePoint) {
    return writeAs("DocumentEnvironmentGroup", "Document Environment Group", stream, mode);
}

void MediumMap::setName(const char* name) {
    name_ = Utils::copyName(name);
}

int MediumMap::addMCCRepeatingGroup(uint16_t firstCopy, uint16_t lastCopy, uint8_t modificationId) {
    if (!copyCount_) return refuse("\tNo Medium Copy Count exist to add repeating group");
    return copyCount_->addRepeatingGroup(firstCopy, lastCopy, modificationId);
}

MediumModificationControl* MediumMap::createAndAddMediumModificationControl(uint8_t id) {
    const auto control = make<MediumModificationControl>(id);
    addChild(control);
    return control;
}

int MediumMap::initialize() {
    placeChild(make<BeginMediumMap>(getName()), Position::Front);
    return Container::initialize();
}

int MediumMap::finalize() {
    addChild(make<EndMediumMap>(getName()));
    return Container::finalize();
}

int MediumMap::write(DataStream* stream, WriteMode mode, ResumePoint) {
    return writeAs("MediumMap", "Medium Map", stream, mode);
}

void ResFormMap::createAndSetDocumentEnvironmentGroup() {
    if (environment_) return;
    environment_ = make<DocumentEnvironmentGroup>();
    placeChild(environment_, Position::Front);
}

int ResFormMap::initialize() {
    _ao_logDebugInfo("wox::afp::ResFormMap::initialize");
    setInitialize(true);
    createAndSetDocumentEnvironmentGroup();
    return placeChild(make<BeginFormMap>(getName()), Position::Front);
}

int ResFormMap::finalize() {
    _ao_logDebugInfo("wox::afp::ResFormMap::finalize");
    if (!isInitialized()) initialize();
    setInitialize(false);
    return addChild(make<EndFormMap>(getName()));
}

}  // namespace wox::afp
