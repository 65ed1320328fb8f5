#include "script/zulPackages.h"

namespace {

template <const zulPackage& package>
XS_INTERNAL(boot) {
    zulBoot(aTHX_ cv, package);
}

struct Bootstrap {
    const char* name;
    XSUBADDR_t boot;
};

}  // namespace

void zulRegisterBootstraps(pTHX) {
    const Bootstrap kBootstraps[] = {
        {"zul::Annotation::bootstrap", boot<zulAnnotationPackage>},
        {"zul::Config::bootstrap", boot<zulConfigPackage>},
        {"zul::Container::bootstrap", boot<zulContainerPackage>},
        {"zul::ContentBlock::bootstrap", boot<zulContentBlockPackage>},
        {"zul::Kernel::bootstrap", boot<zulKernelPackage>},
        {"zul::Document::bootstrap", boot<zulDocumentPackage>},
        {"zul::Page::bootstrap", boot<zulPagePackage>},
        {"zul::Index::bootstrap", boot<zulIndexPackage>},
        {"zul::Resource::bootstrap", boot<zulResourcePackage>},
        {"zul::Font::bootstrap", boot<zulFontPackage>},
        {"zul::GraphicObject::bootstrap", boot<zulGraphicObjectPackage>},
        {"zul::Line::bootstrap", boot<zulLinePackage>},
        {"zul::Text::bootstrap", boot<zulTextPackage>},
        {"zul::Bookmark::bootstrap", boot<zulBookmarkPackage>},
        {"zul::UserData::bootstrap", boot<zulUserDataPackage>},
        {"zul::Comment::bootstrap", boot<zulCommentPackage>},
        {"zul::Image::bootstrap", boot<zulImagePackage>},
        {"zul::Vector::bootstrap", boot<zulVectorPackage>},
        {"zul::MediumMap::bootstrap", boot<zulMediumMapPackage>},
        {"zul::NOP::bootstrap", boot<zulNOPPackage>},
        {"zul::Overlay::bootstrap", boot<zulOverlayPackage>},
        {"zul::PSEG::bootstrap", boot<zulPSEGPackage>},
    };
    for (const Bootstrap& bootstrap : kBootstraps) newXS(bootstrap.name, bootstrap.boot, __FILE__);
}
