#include <string>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "tests/core/Base/Config/SettingsTest.h"

namespace {

using testing::HasSubstr;

class PDFOutConfig : public test::PoolTest {
protected:
    std::string refusal() {
        return test::messageThrownBy([&] { config.validateSelf(dir.path().c_str()); });
    }

    std::string attachments() const {
        std::string text;
        for (const _conf_pdfout_attachment& file : *config.getAttachmentsList()) {
            for (const char* field :
                 {file.getFilename(), file.getDescription(), file.getRelationship(), file.getMIMEType()}) {
                text += field ? '<' + std::string(field) + '>' : "-";
            }
            text += ';';
        }
        return text;
    }

    woxPDFOutConfig config;
};

TEST_F(PDFOutConfig, ReadsAttachmentKeysOnlyWhereKeysStand) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"filename":"description.pdf"},{"desc":"","filename":"b.txt","mime":"text/plain"}])",
         "<description.pdf>---;<b.txt><>-<text/plain>;"},
        {R"({ "desc" : "a } {mime:b", "filename": "f", "relation":"data", "filename":"g" })",
         "<f><a } {mime:b><data>-;"},
        {"[{filename:a,b.txt, desc: Two words ,mime:text/plain}]", "<a,b.txt><Two words>-<text/plain>;"},
        {R"(junk {filename:"open})", "<open>---;"},
    };
    for (const auto& [text, expected] : cases) {
        config.setAttachments(text);
        ASSERT_TRUE(config.processAttachments());
        EXPECT_EQ(attachments(), expected);
    }
    EXPECT_EQ(console.take(), "");
}

// A misspelt key loses only what it gave, and says so: the entry's file is attached all the same.
TEST_F(PDFOutConfig, WarnsOfAKeyThatAnAttachmentEntryDoesNotKnow) {
    config.setAttachments(R"([{"filename":"meta.xml","description":"Invoice data","mime":"text/xml"}])");
    ASSERT_TRUE(config.processAttachments());
    EXPECT_EQ(attachments(), "<meta.xml>--<text/xml>;");
    EXPECT_EQ(console.take(),
              R"(Warning! Key (description) of the entry ({"filename":"meta.xml","description":"Invoice data",)"
              R"("mime":"text/xml"}) on attachments list is not known and is ignored: the keys are filename, desc, )"
              "relation and mime\n");
}

TEST_F(PDFOutConfig, RefusesAnAttachmentEntryThatAttachesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"file":"meta.pdf"}])", R"(Invalid entry ({"file":"meta.pdf"}) on attachments list: it has no filename)"},
        {R"({filename:a} {"desc":"no file"})", R"(Invalid entry ({"desc":"no file"}) on attachments list)"},
        {"{filename:a} {}", "Invalid entry ({}) on attachments list"},
        {"{filename:a},{filename:b", "Invalid entry (at filename:b) on attachments list: it has no closing '}'"},
    };
    for (const auto& [text, reason] : cases) {
        config.setAttachments(text);
        EXPECT_THAT(refusal(), HasSubstr("Parameter Name: Attachments, Value: <" + std::string(reason))) << text;
        EXPECT_THAT(console.take(), HasSubstr(std::string("Error! ") + reason)) << text;
        EXPECT_EQ(config.getAttachmentsList(), nullptr);
    }
}

TEST_F(PDFOutConfig, WarnsOfAPageModeAViewerDoesNotKnow) {
    const std::pair<const char*, const char*> cases[] = {
        {"useoutlines", ""},
        {"UseAttachments", ""},
        {"UseNone", ""},
        {"Outlines", "Warning! Invalid Page Mode (Outlines), Using default Page Mode UseNone\n"},
    };
    for (const auto& [mode, warning] : cases) {
        config.setPageMode(mode);
        EXPECT_EQ(refusal(), "");
        EXPECT_EQ(console.take(), warning) << mode;
    }
    config.setQuiet(true);
    EXPECT_EQ(refusal(), "");
    EXPECT_EQ(console.take(), "");
}

TEST_F(PDFOutConfig, AttachmentsMustBeReadableAtEveryValidation) {
    config.setAttachments("{filename:a.txt},{filename:@remote}");
    for (int round = 0; round < 2; ++round) {
        EXPECT_THAT(refusal(),
                    HasSubstr("Attachments, Value: <Attachment file (" + dir / "a.txt" + ") does not exist"));
    }
    const std::string path = dir.write("a.txt", "text");
    EXPECT_EQ(refusal(), "");
    EXPECT_EQ(attachments(), '<' + path + ">---;<@remote>---;");
}

TEST_F(PDFOutConfig, SigningNeedsAPasswordAndACertificate) {
    config.setSign("on");
    EXPECT_THAT(refusal(), HasSubstr("Parameter Name: SignPassword, Value: <null>"));
    config.setSignEncryptedPassword("00FF");
    EXPECT_THAT(refusal(), HasSubstr("Parameter Name: SignCertificateFile, Value: <null>"));
    config.setSignCerficateFile("none.p12");
    EXPECT_EQ(refusal(), "E004: PFX Certificate File none.p12 not Found.");
    config.setSignCerficateFile(dir.write("signer.p12", "x").c_str());
    EXPECT_EQ(refusal(), "");

    config.setSignDecryptedPassword("\"quoted\"");
    EXPECT_STREQ(config.getSignDecryptedPassword(), "\"quoted\"");
    config.setSignEncryptedPassword("11EE");
    EXPECT_EQ(config.getSignDecryptedPassword(), nullptr);
}

TEST_F(PDFOutConfig, AnInvalidVersionIsDroppedWithItsReason) {
    config.setVersion("1.7");
    EXPECT_EQ(refusal(), "");
    EXPECT_EQ(std::pair(config.getMajorVersion(), config.getMinorVersion()), std::pair(1, 7));

    const std::pair<const char*, std::string> cases[] = {
        {"1.0", "Invalid minor version (0)"},   {"1.8", "Invalid minor version (8)"},
        {"2.0", "Invalid major version (2)"},   {"1", "Missing '.' separator"},
        {"1.4.1", "Missing '.' separator"},     {".5", "Version (.5) starts with '.' separator"},
        {"v.4", "Major version is not number"}, {"1.", "Minor version is not number"},
    };
    for (const auto& [version, reason] : cases) {
        config.setVersion(version);
        EXPECT_EQ(refusal(), "");
        EXPECT_THAT(console.take(), HasSubstr("Reason: " + reason + ". Using the default"));
        EXPECT_EQ(config.getVersion(), nullptr);
        EXPECT_EQ(config.getMinorVersion(), woxPDFOutConfig::kVersionNotSet);
    }
}

}  // namespace
