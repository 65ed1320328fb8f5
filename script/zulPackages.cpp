#include "script/zulPackages.h"

namespace {

template <const zulPackage& package>
XS_INTERNAL(boot) {
    zulBoot(aTHX_ cv, package);
}

// Packages whose methods this build does not have yet: their bootstrap says so instead of pretending.
XS_INTERNAL(bootNotBuilt) {
    dXSARGS;
    PERL_UNUSED_VAR(items);
    Perl_croak(aTHX_ "Error! %s is not built yet", GvNAME(CvGV(cv)) ? HvNAME(GvSTASH(CvGV(cv))) : "package");
}

struct Bootstrap {
    const char* name;
    XSUBADDR_t boot;
};

}  // namespace

void zulRegisterBootstraps(pTHX) {
    // TODO(script-packages): the content packages that this build does not bind yet.
    const Bootstrap kBootstraps[] = {
        {"zul::Annotation::bootstrap", bootNotBuilt},
        {"zul::Config::bootstrap", boot<zulConfigPackage>},
        {"zul::Container::bootstrap", bootNotBuilt},
        {"zul::ContentBlock::bootstrap", boot<zulContentBlockPackage>},
        {"zul::Kernel::bootstrap", boot<zulKernelPackage>},
        {"zul::Document::bootstrap", boot<zulDocumentPackage>},
        {"zul::Page::bootstrap", boot<zulPagePackage>},
        {"zul::Index::bootstrap", boot<zulIndexPackage>},
        {"zul::Resource::bootstrap", boot<zulResourcePackage>},
        {"zul::Font::bootstrap", boot<zulFontPackage>},
        {"zul::GraphicObject::bootstrap", bootNotBuilt},
        {"zul::Line::bootstrap", bootNotBuilt},
        {"zul::Text::bootstrap", bootNotBuilt},
        {"zul::Bookmark::bootstrap", boot<zulBookmarkPackage>},
        {"zul::UserData::bootstrap", boot<zulUserDataPackage>},
        {"zul::Comment::bootstrap", boot<zulCommentPackage>},
        {"zul::Image::bootstrap", bootNotBuilt},
        {"zul::Vector::bootstrap", bootNotBuilt},
        {"zul::MediumMap::bootstrap", boot<zulMediumMapPackage>},
        {"zul::NOP::bootstrap", boot<zulNOPPackage>},
        {"zul::Overlay::bootstrap", boot<zulOverlayPackage>},
        {"zul::PSEG::bootstrap", boot<zulPSEGPackage>},
    };
    for (const Bootstrap& bootstrap : kBootstraps) newXS(bootstrap.name, bootstrap.boot, __FILE__);
}
