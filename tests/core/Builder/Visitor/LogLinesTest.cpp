#include <string>

#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/core/Builder/Visitor/PageVisitor.h"

namespace {

struct VisitorLog : VisitorTest {
    VisitorLog() { startLog("1"); }
};

TEST_F(VisitorLog, BracketsPagesAndResources) {
    woxPtocaPage page{theIni()};
    woxResOverlay overlay;
    overlay.setName("O1FORM");
    overlay.setPresentationSize({240, 480});
    woxResPSEG segment("S1LOGO");

    visitor.logContainerBegin(&page);
    visitor.logContainerBegin(&overlay, {24, 48}, 240, true);
    visitor.logContainerBegin(&segment, {24, 48}, 240, false);
    visitor.logContainerEnd(&segment);
    EXPECT_EQ(
        finishLog(),
        "\n==>BPG Name=No Name, Size=(W:2480[209.97mm], H:3508[297.01mm])"
        "\n==>BMO Name=O1FORM, Size=(W:240[25.40mm], H=480[50.80mm]), Pos=(X:24.00[2.54mm], Y=48.00[5.08mm]), Type=M"
        "\n==>BPS Name=S1LOGO, Pos=(X:24.00[2.54mm], Y=48.00[5.08mm]), Type=I"
        "\n==>EPS Name=S1LOGO");
}

TEST_F(VisitorLog, DescribesShapesInUnitsAndMillimetres) {
    const woxLineObject rule({}, 30, 300, 0, true);
    visitor.logIPLineDetails(&rule, {0, 30});
    visitor.logOPLineDetails("vline", 30, 300, 0, 30);
    visitor.logIPBoxDetails({0, 0}, {10, 20}, 254, LineType::Solid, true, 1, 2);
    visitor.logOPArcDetails("F", {10, 20}, 254, LineType{99}, 30, 40, 0, 90);
    EXPECT_EQ(finishLog(),
              "\n==>Line Orn=HLine, Width=30.00[2.54mm], Length=300.00[25.40mm], "
              "StartPos=(X:0.00[0.00mm], Y:30.00[2.54mm]), EndPos=(X:300.00[25.40mm], Y:60.00[5.08mm])"
              "\n-->Line Orn=vline, Width=30.00[2.54mm], Length=300[25.40mm], "
              "StartPos=(X:0.00[0.00mm], Y:30.00[2.54mm]), EndPos=(X:30.00[2.54mm], Y:330.00[27.94mm])"
              "\n==>Box T=R, FP=(0.00[0.00mm], 0.00[0.00mm]), DP=(10.00[1.00mm],20.00[2.00mm]), LT=Solid, "
              "XR=(1.00[0.10mm]), YR=(2.00[0.20mm])"
              "\n-->Arc T=F, CP=(10.00[1.00mm],20.00[2.00mm]), Hr=30[3.00mm], Vr=40[4.00mm], LT=Unknown");
}

TEST_F(VisitorLog, MeasuresEachSideOfAnImageByItsOwnResolution) {
    _woxImgInfo info;
    info.yResolution = 600;
    visitor.logOutputImageDetails(nullptr, 300, 300, 72, 144, 10, 20, "IOCA", &info, 254, 72, "G4", 1, 3, 90);
    EXPECT_EQ(finishLog(),
              "\n-->Image=No Name, ImgSize=(W:300.00[25.40mm], H:300.00[12.70mm]), BPP=1, Compression=G4, "
              "Pos=(X:10.00[1.00mm], Y:20.00[2.00mm]), PresentationSize=(W:72.00[25.40mm], H:144.00[50.80mm]), "
              "IOCA, Rot=90, TileNr=3");
}

TEST_F(VisitorLog, NamesAColourOnlyWhenItChanges) {
    woxTextObject text{theIni()};
    text.setText("Total");
    text.setUnitsPerInch(150);
    text.setAbsolutePos(10, 20);
    text.setFGColorSpace(woxColorSpace::RGB);
    text.setForeColor(255);
    visitor.setCurrentFontLocalMapId(text.getCodedFontLocalId());

    visitor.logTextObject(&text);
    visitor.logTextObject(&text);
    EXPECT_EQ(finishLog(),
              "\n==>ColorSpace=RGB, Color=255[0xFF]\n-->ColorSpace=RGB, Color=255[0xFF]"
              "\n  @(20,40)>Total<\n  @(20,40)>Total<");
}

}  // namespace
