#include <bit>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/Builder/ASCII/woxASCIIVisitor.h"
#include "core/Builder/Composite/woxCodedVisitor.h"
#include "core/Builder/Composite/woxNonCodedVisitor.h"
#include "core/Builder/Index/woxCListIndexImplementor.h"
#include "core/Builder/Index/woxCSVIndexImplementor.h"
#include "core/Builder/Index/woxXMLIndexImplementor.h"
#include "core/Builder/PDF/woxPDFAVisitor.h"
#include "core/Builder/PDFRaster/woxXPDFSplashVisitor.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/Builder/Raster/woxSimpleRasterVisitor.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/common/woxAllocation.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kOperation[] = "checkAndCreateVisitor";

bool isWritable(OutputFormat format) {
    return std::has_single_bit(toNumber(format)) && format <= OutputFormat::PDFUA && format != OutputFormat::XML;
}

/// Coded output of PDF input that shows what must be rasterised (shadings, patterns, clipped content) as the
/// images of the page's raster blocks, drawn in the place of those objects; without them they would be lost.
bool drawsRasterBlocks(OutputFormat format) {
    return format == OutputFormat::AFP || format == OutputFormat::HTML || isPDFOutput(format);
}

/// Page images of PDF input, which show a page whole where they cannot draw an object of it (a clip, a shading).
bool drawsPagesWhole(OutputFormat format) {
    return isRasterOutput(format);
}

std::unique_ptr<woxVisitor> createPDFEngine(bool archival, bool accessible) {
    std::unique_ptr<woxPDFVisitor> engine =
        archival ? std::make_unique<woxPDFAVisitor>(theIni(), woxStatistic::outputCounts())
                 : std::make_unique<woxPDFVisitor>(theIni(), woxStatistic::outputCounts());
    engine->setUniversalAccessibility(accessible);
    return engine;
}

std::unique_ptr<woxVisitor> createRasterVisitor(bool simple) {
    if (simple) return std::make_unique<woxSimpleRasterVisitor>(theIni(), woxStatistic::outputCounts());
    return std::make_unique<woxRasterVisitor>(theIni(), woxStatistic::outputCounts());
}

std::unique_ptr<woxVisitor> createPDFRasterizer() {
    return allocateOrThrow<woxXPDFSplashVisitor>("Unable to allocate raster engine for coded visitor", theIni(),
                                                 woxStatistic::outputCounts());
}

template <typename WholeFile, typename SinglePages>
std::unique_ptr<woxIndexImplementor> createFileIndexWriter() {
    if (theIni().isSinglePageOutput()) return std::make_unique<SinglePages>(theIni());
    return std::make_unique<WholeFile>(theIni());
}

}  // namespace

void woxSkarvel::checkAndCreateVisitor() {
    trace("Begin", kOperation);
    if (visitor_) return trace("End(E1)", kOperation);

    const woxIni& ini = theIni();
    if (!isWritable(ini.getOutputFormat())) {
        trace("End(E2)", kOperation);
        throwMessage(ErrorId::InvalidOutputFormat, ini.getOutputFormatAsText());
    }

    const char* wayOut = "End(E3)";
    const woxScopeExit traceEnd([&] { trace(wayOut, kOperation); });
    const auto require = [](std::unique_ptr<woxVisitor> engine, const char* failure) {
        if (!engine) throw failure;
        return engine;
    };
    const OutputFormat output = ini.getOutputFormat();

    if (ini.isCodedOutput()) {
        const bool pdfInput = ini.getInputFormat() == _woxFileFormat::PDF;
        auto composite = allocateOrThrow<woxCodedVisitor>(
            "Unable to allocate coded visitor", theIni(), woxStatistic::outputCounts(),
            pdfInput && drawsPagesWhole(output) ? woxCodedVisitor::Rasterising::WholePages
                                                : woxCodedVisitor::Rasterising::Blocks);
        wayOut = "End(E4)";
        composite->setOutputEngine(
            require(createOutputEngine(output, false), "Unable to allocate output engine for coded visitor"));
        wayOut = "End(E5)";
        if (pdfInput && (drawsRasterBlocks(output) || drawsPagesWhole(output))) {
            composite->setRasterEngine(createPDFRasterizer());
        }
        setVisitor(std::move(composite));
    } else {
        auto composite = allocateOrThrow<woxNonCodedVisitor>("Unable to allocate non coded visitor", theIni(),
                                                             woxStatistic::outputCounts());
        wayOut = "End(E4)";
        const bool simple = ini.getOPFileCreationMode() != OPFileMode::DOC_COLD;
        composite->setOutputEngine(
            require(createOutputEngine(output, simple), "Unable to allocate output engine for non coded visitor"));
        composite->setRasterEngine(require(createRasterEngine(ini.getInputFormat(), output),
                                           "Unable to allocate raster engine for non coded visitor"));
        setVisitor(std::move(composite));
    }
    wayOut = "End";
}

std::unique_ptr<woxVisitor> woxSkarvel::createOutputEngine(OutputFormat format, bool simple) {
    using enum OutputFormat;
    switch (format) {
    case AFP: return std::make_unique<woxAFPVisitor>(theIni(), woxStatistic::outputCounts());
    case ASCII: return std::make_unique<woxASCIIVisitor>(theIni(), woxStatistic::outputCounts());
    case HTML: return createHTMLEngine();
    case PDF: return createPDFEngine(false, false);
    case PDFA: return createPDFEngine(true, false);
    case PDFUA: return createPDFEngine(theIni().getPDFUAConformanceLevel() == 'R', true);
    case GIF:
    case JPEG:
    case PCX:
    case PNG:
    case TIFF: return createRasterVisitor(simple);
    default: return nullptr;
    }
}

std::unique_ptr<woxVisitor> woxSkarvel::createRasterEngine(_woxFileFormat input, OutputFormat output) {
    if (!isWritable(output) || output == OutputFormat::ASCII) return nullptr;
    return input == _woxFileFormat::PDF ? createPDFRasterizer() : createRasterVisitor(false);
}

std::unique_ptr<woxIndexImplementor> woxSkarvel::createIndexImplementor() {
    if (isSDKMemoryRun()) return std::make_unique<woxCListIndexImplementor>(theIni());

    const woxIni& ini = theIni();
    if (equalsIgnoringCase(ini.getIndexFormat(), "xml")) {
        return createFileIndexWriter<woxXMLIndexImplementor, woxSPXMLIndexImplementor>();
    }
    if (equalsIgnoringCase(ini.getIndexFormat(), "csv") && !isNullOrEmpty(ini.getIndexRecordStructure())) {
        return createFileIndexWriter<woxCSVIndexImplementor, woxSPCSVIndexImplementor>();
    }
    return nullptr;
}
