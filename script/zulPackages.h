#pragma once

// The zul:: packages, one source file each. Include after the model headers; it includes the Perl headers.

#include "script/zulBinding.h"

/// Registers the bootstrap of every package with a new interpreter. A package's methods exist once the script has
/// called its bootstrap (`BEGIN { zul::Page->bootstrap }`, `XSLoader::load('zul::Page')`).
void zulRegisterBootstraps(pTHX);

extern const zulPackage zulConfigPackage;
extern const zulPackage zulKernelPackage;
extern const zulPackage zulDocumentPackage;
extern const zulPackage zulPagePackage;
extern const zulPackage zulMediumMapPackage;
extern const zulPackage zulCommentPackage;
extern const zulPackage zulNOPPackage;
extern const zulPackage zulFontPackage;
extern const zulPackage zulOverlayPackage;
extern const zulPackage zulPSEGPackage;
extern const zulPackage zulResourcePackage;
extern const zulPackage zulBookmarkPackage;
extern const zulPackage zulIndexPackage;
extern const zulPackage zulContentBlockPackage;
extern const zulPackage zulUserDataPackage;
extern const zulPackage zulGraphicObjectPackage;
extern const zulPackage zulTextPackage;
extern const zulPackage zulLinePackage;
extern const zulPackage zulImagePackage;
extern const zulPackage zulVectorPackage;
extern const zulPackage zulContainerPackage;
extern const zulPackage zulAnnotationPackage;

/// The short names of the phases in refusal tables.
namespace zulPhase {
using enum _zulsf_ProcessLevel;
}
