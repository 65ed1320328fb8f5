#include "core/DataStructures/Script/woxVisitorMethodsFactory.h"

#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Script/woxScriptCallback.h"
#include "core/DataStructures/Text/woxTextObject.h"

using Kind = woxInterpreterParameter::eParamType;
using Level = _zulsf_ProcessLevel;

namespace {

int callWith(woxVisitorMethodsFactory& factory, Level level, const char* name, Kind kind, void* object,
             const char* failure) {
    if (!object || !factory.getInterpreterEngine()) return -1;
    woxInterpreterParameterList arguments{objectParameter(kind, object)};
    return runScriptCallback(factory, level, name, &arguments, failure);
}

int callBare(woxVisitorMethodsFactory& factory, Level level, const char* name, const char* failure) {
    if (!factory.getInterpreterEngine()) return -1;
    return runScriptCallback(factory, level, name, nullptr, failure);
}

// Content objects reach the script as their common base.
woxGraphicObject* asObject(woxGraphicObject* object) {
    return object;
}

}  // namespace

int woxVisitorMethodsFactory::initialize(woxIni* ini, woxSkarvel* driver) {
    if (!ini || !driver || !getInterpreterEngine()) return -1;
    woxInterpreterParameterList arguments{objectParameter(Kind::Config, ini), objectParameter(Kind::Kernel, driver)};
    return runScriptCallback(*this, Level::Initialize, "initialize", &arguments,
                             "Unable to execute initialize function");
}

int woxVisitorMethodsFactory::getPresentationOrigin() {
    return callBare(*this, Level::GetPresentationOrigin, "getPresentationOrigin",
                    "Unable to execute getPresentationOrigin function");
}

int woxVisitorMethodsFactory::initializeDoc(woxDocument* document) {
    return callWith(*this, Level::InitializeDoc, "initializeDoc", Kind::Document, document,
                    "Unable to execute initializeDoc function");
}

int woxVisitorMethodsFactory::initializePage(woxPage* page) {
    return callWith(*this, Level::InitializePage, "initializePage", Kind::Page, page,
                    "Unable to execute initializePage function");
}

int woxVisitorMethodsFactory::writeText(woxTextObject* text) {
    return callWith(*this, Level::WriteText, "writeText", Kind::Text, asObject(text),
                    "Unable to execute writeText function");
}

int woxVisitorMethodsFactory::writeLine(woxLineObject* line) {
    return callWith(*this, Level::WriteLine, "writeLine", Kind::Line, asObject(line),
                    "Unable to execute writeLine function");
}

int woxVisitorMethodsFactory::writeImage(woxImageObject* image) {
    return callWith(*this, Level::WriteImage, "writeImage", Kind::Image, asObject(image),
                    "Unable to execute writeImage function");
}

int woxVisitorMethodsFactory::writeContainer(woxContainerObject* container) {
    return callWith(*this, Level::WriteImage, "writeContainer", Kind::Container, asObject(container),
                    "Unable to execute writeContainer function");
}

int woxVisitorMethodsFactory::writeVector(woxAreaObject* vector) {
    return callWith(*this, Level::WriteVector, "writeVector", Kind::Vector, asObject(vector),
                    "Unable to execute writeVector function");
}

int woxVisitorMethodsFactory::writeBarcode(woxBarcodeObject* barcode) {
    return callWith(*this, Level::WriteBarcode, "writeBarcode", Kind::Barcode, asObject(barcode),
                    "Unable to execute writeBarcode function");
}

int woxVisitorMethodsFactory::writeAnnotation(woxAnnotationObject* annotation) {
    return callWith(*this, Level::WriteImage, "writeAnnotation", Kind::Annotation, asObject(annotation),
                    "Unable to execute writeAnnotation function");
}

int woxVisitorMethodsFactory::finalizePage() {
    return callBare(*this, Level::FinalizePage, "finalizePage", "Unable to execute finalizePage function");
}

int woxVisitorMethodsFactory::finalizeDoc() {
    return callBare(*this, Level::FinalizeDoc, "finalizeDoc", "Unable to execute finalizeDoc function");
}

int woxVisitorMethodsFactory::finalize() {
    return callBare(*this, Level::Finalize, "finalize", "Unable to execute finalize function");
}
