#pragma once

#include "core/DataStructures/Script/woxInterpreterEngine.h"

class woxAnnotationObject;
class woxAreaObject;
class woxBarcodeObject;
class woxContainerObject;
class woxDocument;
class woxImageObject;
class woxIni;
class woxLineObject;
class woxPage;
class woxSkarvel;
class woxTextObject;

/// The subroutines of the visitor script, which writes the HTML output. Each sets the script phase around its call
/// and raises E088 with the script's result as its rc when that is negative; each gives -1 without calling when its
/// object is null.
class woxVisitorMethodsFactory : public woxMethodsFactory {
public:
    int initialize(woxIni* ini, woxSkarvel* driver);
    int getPresentationOrigin();
    int initializeDoc(woxDocument* document);
    int initializePage(woxPage* page);
    int writeText(woxTextObject* text);
    int writeLine(woxLineObject* line);
    int writeImage(woxImageObject* image);
    int writeContainer(woxContainerObject* container);
    int writeVector(woxAreaObject* vector);
    int writeBarcode(woxBarcodeObject* barcode);
    int writeAnnotation(woxAnnotationObject* annotation);
    int finalizePage();
    int finalizeDoc();
    int finalize();
};
