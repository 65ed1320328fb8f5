#include "core/Parser/PDFParser/woxIPSOutputDev.h"

#include <Catalog.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <cstdio>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr uint32_t kPdfInfo = 0x100;
constexpr uint32_t kAllLevel = 0x0800EFFF;
constexpr uint32_t kInputWarnings = 0x8000000;

unsigned long packRGB(const GfxRGB& rgb) {
    return colToByte(rgb.r) + (static_cast<unsigned long>(colToByte(rgb.g)) << 8) +
           (static_cast<unsigned long>(colToByte(rgb.b)) << 16);
}

}  // namespace

woxIPSOutputDev::woxIPSOutputDev() = default;

woxIPSOutputDev::~woxIPSOutputDev() = default;

void woxIPSOutputDev::setLogStreamReference(woxLogStream* log) {
    logStream_ = log;
    if (log) logFlags_ = static_cast<uint32_t>(log->getLogFlags());
}

bool woxIPSOutputDev::logsInfo() const {
    return logStream_ && (logFlags_ & kPdfInfo) != 0;
}

bool woxIPSOutputDev::logsAll() const {
    return logStream_ && logFlags_ == kAllLevel;
}

void woxIPSOutputDev::countUnsupported(const char* what) {
    // Left out of the page and counted, so that the run does not report a complete conversion.
    ++unsupportedObjects_;
    if (logStream_ && (logFlags_ & (kPdfInfo | kInputWarnings)) != 0) {
        logStream_->log("Warning! %s is not converted and is left out of the page\r\n", what);
    }
}

// ---- Page

void woxIPSOutputDev::startPage(int pageNum, GfxState* state, XRef* /*xref*/) {
    failure_.guard([&] {
        if (logsInfo()) logStream_->log("Begin page (%d): ", pageNum);
        if (pageNum < 1 || !state || !pdfPage_) {
            if (logsInfo()) logStream_->log("\r\n");
            return;
        }
        const woxIni& ini = theIni();
        const auto resolution = static_cast<int>(ini.getIPSPageResolution());
        Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
        if (!catalog) {
            if (logsInfo()) logStream_->log("Document Catalog is NULL\r\n");
            return;
        }
        Page* page = catalog->getPage(pageNum);
        if (!page) {
            if (logsInfo()) logStream_->log("Could not get page object for page: %d\r\n", pageNum);
            return;
        }
        page->getDefaultCTM(pdfPage_->getDefaultCTM(), resolution, resolution, 0, false, upsideDown());

        const double width = state->getPageWidth();
        const double height = state->getPageHeight();
        const int rotation = state->getRotate();
        pdfPage_->setPageRotation(rotation);
        if (logsInfo()) {
            logStream_->log("Resolution=%d, Width=%.2f, Height=%.2f, Rotation:%d\r\n", resolution, width, height,
                            rotation);
        }
        char name[64];
        std::snprintf(name, sizeof name, "Page%04d", pageNum);
        pdfPage_->setName(name);
        pdfPage_->setSize(static_cast<long>(width), static_cast<long>(height));
        pdfPage_->setResolution(static_cast<uint16_t>(resolution));
        pdfPage_->setId(pageNum);
        pdfPage_->setPDFDocumentRef(pdfDoc_);
        resourceStack_.clear();
        resourceStack_.push_back(page->getResourceDictObject()->copy());
        chkFontsForRasterization(pageNum, state);
        if (const auto& tags = theResources().getMetainfoTagList()) pdfPage_->setMetainfoTagList(tags);
        if (sfMethodsFactory_) sfMethodsFactory_->initializePage(static_cast<woxIPSPage*>(pdfPage_));

        lastPdfFontId_ = -1;
        lastFont_ = nullptr;
        paths_.startPage();
        clip_.startPage(state);
    });
}

void woxIPSOutputDev::endPage() {
    failure_.guard([&] {
        if (logsInfo()) logStream_->log("End page\r\n");
        if (shading_.inShading()) shading_.setInShading(0);
        clip_.chkAndEndClipping();
        lastPdfFontId_ = -1;
    });
}

void woxIPSOutputDev::beginForm(Ref id) {
    formRefNum_ = id.num;
    Object resources;
    if (pdfDoc_ && pdfDoc_->getXRef()) {
        const Object form = pdfDoc_->getXRef()->fetch(id);
        if (form.isStream()) resources = form.streamGetDict()->lookup("Resources");
    }
    resourceStack_.push_back(std::move(resources));
}

void woxIPSOutputDev::endForm(Ref /*id*/) {
    // Forms do not stack: after an inner form the rest of the outer one counts as outside forms.
    formRefNum_ = 0;
    if (resourceStack_.size() > 1) resourceStack_.pop_back();
}

std::string woxIPSOutputDev::getXObjectResourceName(const Object* ref) const {
    if (!ref || !ref->isRef()) return {};
    const Ref wanted = ref->getRef();
    // A form without resources of its own draws with those around it.
    for (auto level = resourceStack_.rbegin(); level != resourceStack_.rend(); ++level) {
        if (!level->isDict()) continue;
        const Object xObjects = level->dictLookup("XObject");
        if (!xObjects.isDict()) continue;
        for (int i = 0; i < xObjects.dictGetLength(); ++i) {
            const Object& value = xObjects.dictGetValNF(i);
            if (value.isRef() && value.getRef() == wanted) return xObjects.dictGetKey(i);
        }
    }
    return {};
}

// ---- Graphics state

void woxIPSOutputDev::saveState(GfxState* state) {
    failure_.guard([&] { clip_.logSavedState(state); });
}

void woxIPSOutputDev::restoreState(GfxState* state) {
    failure_.guard([&] {
        // The library restores the state that a shading began in as soon as the shading is drawn.
        if (shading_.inShading()) shading_.setInShading(0);
        if (!state) return;
        // The dash of the restored state holds again; the library does not say so by itself.
        paths_.readLineDash(state);
        clip_.restoreState(state);
    });
}

void woxIPSOutputDev::updateLineDash(GfxState* state) {
    failure_.guard([&] {
        if (state) paths_.updateLineDash(state);
    });
}

void woxIPSOutputDev::updateFillColor(GfxState* state) {
    failure_.guard([&] {
        if (!state || !logsInfo()) return;
        woxGraphicObject::woxColorSpace space{};
        unsigned long value = 0;
        getColorInfo(state, &space, &value, true, true);
    });
}

void woxIPSOutputDev::updateStrokeColor(GfxState* state) {
    failure_.guard([&] {
        if (!state || !logsInfo()) return;
        woxGraphicObject::woxColorSpace space{};
        unsigned long value = 0;
        getColorInfo(state, &space, &value, false, true);
    });
}

void woxIPSOutputDev::updateCharSpace(GfxState* state) {
    if (state) charSpaceChanged_ = true;
}

void woxIPSOutputDev::updateWordSpace(GfxState* state) {
    if (state) wordSpaceChanged_ = true;
}

void woxIPSOutputDev::printPageOutlines() {
    woxTag* tag = pdfPage_ && logStream_ ? pdfPage_->getFirstTag() : nullptr;
    if (!tag) return;
    logStream_->log("Top Level Outlines:\n");
    for (; tag; tag = pdfPage_->getNextTag()) logStream_->log("%s\n", tag->toString().orElse(""));
}

void woxIPSOutputDev::getColorInfo(GfxState* state, woxGraphicObject::woxColorSpace* space, unsigned long* value,
                                   bool fill, bool log) {
    if (!state || !space || !value) return;
    GfxColorSpace* colorSpace = fill ? state->getFillColorSpace() : state->getStrokeColorSpace();
    const char letter = fill ? 'F' : 'S';
    *value = 0;
    if (!colorSpace) return;
    const GfxColor* color = fill ? state->getFillColor() : state->getStrokeColor();
    const bool logging = log && logStream_;

    const auto asCMYK = [&] {
        GfxCMYK cmyk;
        colorSpace->getCMYK(color, &cmyk);
        const unsigned c = colToByte(cmyk.c), m = colToByte(cmyk.m), y = colToByte(cmyk.y), k = colToByte(cmyk.k);
        if (logging) {
            logStream_->log("clr> R=%c, S=CMYK, C=%d(0x%02X) M=%d(0x%02X) Y=%d(0x%02X) K=%d(0x%02X)\r\n", letter, c, c,
                            m, m, y, y, k, k);
        }
        *space = woxColorSpace::CMYK;
        *value = k + (static_cast<unsigned long>(y) << 8) + (static_cast<unsigned long>(m) << 16) +
                 (static_cast<unsigned long>(c) << 24);
    };
    const auto asRGB = [&](const char* label) {
        GfxRGB rgb;
        colorSpace->getRGB(color, &rgb);
        if (logging) {
            const unsigned r = colToByte(rgb.r), g = colToByte(rgb.g), b = colToByte(rgb.b);
            logStream_->log("clr> R=%c, S=%s, R=%d(0x%02X) G=%d(0x%02X) B=%d(0x%02X)\r\n", letter, label, r, r, g, g, b,
                            b);
        }
        *space = woxColorSpace::RGB;
        *value = packRGB(rgb);
    };

    switch (colorSpace->getMode()) {
    case csDeviceCMYK: asCMYK(); return;
    case csICCBased:
    case csSeparation:
    case csDeviceN: {
        // The alternate space is reached by the kind, since the classes below are not exported.
        GfxColorSpace* alternate = nullptr;
        if (colorSpace->getMode() == csICCBased) alternate = static_cast<GfxICCBasedColorSpace*>(colorSpace)->getAlt();
        if (colorSpace->getMode() == csSeparation)
            alternate = static_cast<GfxSeparationColorSpace*>(colorSpace)->getAlt();
        if (colorSpace->getMode() == csDeviceN) alternate = static_cast<GfxDeviceNColorSpace*>(colorSpace)->getAlt();
        if (alternate && alternate->getMode() == csDeviceCMYK) {
            // The space converts its colour through the alternate, whose components are taken as they come.
            asCMYK();
            return;
        }
        asRGB(colorSpace->getMode() == csICCBased     ? "ICC"
              : colorSpace->getMode() == csSeparation ? "Seperate"
                                                      : "DeviceN");
        return;
    }
    case csPattern:
        if (logging) logStream_->log("clr> R=%c, S=Pattern, <Not Supported>\r\n", letter);
        *space = woxColorSpace::Pattern;
        *value = 0;
        return;
    case csDeviceGray: asRGB("Gray"); return;
    case csCalGray: asRGB("CALGray"); return;
    case csDeviceRGB: asRGB("RGB"); return;
    case csCalRGB: asRGB("CALRGB"); return;
    case csLab: asRGB("CIELab"); return;
    case csIndexed: asRGB("Indexed"); return;
    }
}
