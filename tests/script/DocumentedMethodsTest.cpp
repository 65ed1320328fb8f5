#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"
// Last: it includes the Perl headers, whose macros would rename what the headers above declare.
#include "script/zulPackages.h"

namespace {

/// A method as the scripting notes give it: its parameters without the object or the package it is called on.
std::string documented(const zulPackage& package, const zulMethod& method) {
    std::string_view parameters = method.parameters;
    for (std::string_view first : {"THIS, ", "CLASS, ", "THIS", "CLASS"}) {
        if (parameters.starts_with(first)) {
            parameters.remove_prefix(first.size());
            break;
        }
    }
    const std::string call = std::string(method.name) + "(" + std::string(parameters) + ")";
    return std::string_view(method.name) == "new" ? std::string(package.name) + "->" + call : call;
}

}  // namespace

// The notes are the only place where a script's author finds the methods and their parameters.
TEST(DocumentedMethods, TheScriptingNotesGiveEveryMethodWithItsParameters) {
    const std::string notes = test::readFile(test::sourcePath("docs/scripting.md"));
    const zulPackage* packages[] = {
        &zulConfigPackage,    &zulKernelPackage,       &zulDocumentPackage, &zulPagePackage,
        &zulMediumMapPackage, &zulCommentPackage,      &zulNOPPackage,      &zulFontPackage,
        &zulOverlayPackage,   &zulPSEGPackage,         &zulResourcePackage, &zulBookmarkPackage,
        &zulIndexPackage,     &zulContentBlockPackage, &zulUserDataPackage, &zulGraphicObjectPackage,
        &zulTextPackage,      &zulLinePackage,         &zulImagePackage,    &zulVectorPackage,
        &zulContainerPackage, &zulAnnotationPackage,
    };
    for (const zulPackage* package : packages) {
        for (const zulMethod& method : package->methods) {
            const std::string call = "`" + documented(*package, method) + "`";
            EXPECT_NE(notes.find(call), notes.npos) << package->name << " " << call;
        }
    }
}
