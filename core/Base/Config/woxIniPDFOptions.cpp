#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

constexpr size_t kMaxPasswordLength = 255;
constexpr size_t kIdentifierNumbers = 5;
constexpr char kPDFUALevelWithPDFA = 'R';

/// Indexed by the number that the user writes. The first takes back all that was permitted before it.
constexpr PDFPermission kPermissions[] = {
    PDFPermission::Reserved,
    PDFPermission::Print,
    PDFPermission::Modify,
    PDFPermission::Copy,
    PDFPermission::Annotate,
    PDFPermission::FillForms,
    PDFPermission::ExtractForAccessibility,
    PDFPermission::Assemble,
    PDFPermission::PrintHighQuality,
};

constexpr char kExtensionSchema[] = R"(<rdf:Description rdf:about=""
    xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/"
    xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#"
    xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#"
    xmlns:pdfaType="http://www.aiim.org/pdfa/ns/type#"
    xmlns:pdfaField="http://www.aiim.org/pdfa/ns/field#">
  <pdfaExtension:schemas>
    <rdf:Bag>
      <rdf:li rdf:parseType="Resource">
        <pdfaSchema:schema>Skarvel Schema</pdfaSchema:schema>
        <pdfaSchema:namespaceURI>%s</pdfaSchema:namespaceURI>
        <pdfaSchema:prefix>zul</pdfaSchema:prefix>
        <pdfaSchema:property>
          <rdf:Seq>
            <rdf:li rdf:parseType="Resource">
              <pdfaProperty:name>IndexList</pdfaProperty:name>
              <pdfaProperty:valueType>seq Index</pdfaProperty:valueType>
              <pdfaProperty:category>internal</pdfaProperty:category>
              <pdfaProperty:description>Document indexes list</pdfaProperty:description>
            </rdf:li>
          </rdf:Seq>
        </pdfaSchema:property>
        <pdfaSchema:valueType>
          <rdf:Seq>
            <rdf:li rdf:parseType="Resource">
              <pdfaType:type>Index</pdfaType:type>
              <pdfaType:namespaceURI>%s</pdfaType:namespaceURI>
              <pdfaType:prefix>zul</pdfaType:prefix>
              <pdfaType:description>Document index</pdfaType:description>
              <pdfaType:field>
                <rdf:Seq>
                  <rdf:li rdf:parseType="Resource">
                    <pdfaField:name>Name</pdfaField:name>
                    <pdfaField:valueType>Text</pdfaField:valueType>
                    <pdfaField:description>Name of attribute, index etc</pdfaField:description>
                  </rdf:li>
                  <rdf:li rdf:parseType="Resource">
                    <pdfaField:name>Value</pdfaField:name>
                    <pdfaField:valueType>Text</pdfaField:valueType>
                    <pdfaField:description>Value of attribute, index etc</pdfaField:description>
                  </rdf:li>
                </rdf:Seq>
              </pdfaType:field>
            </rdf:li>
          </rdf:Seq>
        </pdfaSchema:valueType>
      </rdf:li>
    </rdf:Bag>
  </pdfaExtension:schemas>
</rdf:Description>
)";

/// The flags whose comma-separated fields are exactly "on".
template <typename Flags>
Flags flagsSwitchedOn(const char* text, std::initializer_list<Flags> positions) {
    Flags flags = Flags::None;
    const std::vector<std::string> fields = fieldsOf(orEmpty(text), positions.size());
    auto field = fields.begin();
    for (const Flags flag : positions) applyOnOff(flags, flag, field++->c_str());
    return flags;
}

woxPDFStandardId identifierFrom(char conformance, std::span<const std::string> fields) {
    woxPDFStandardId id{.conformance = conformance};
    int* const numbers[kIdentifierNumbers] = {&id.part, &id.amendmentYear, &id.amendmentNumber, &id.correctionYear,
                                              &id.correctionNumber};
    if (fields.size() > kIdentifierNumbers) return id;
    for (size_t i = 0; i < fields.size(); ++i) *numbers[i] = wholeNumber(fields[i].c_str()).value_or(*numbers[i]);
    return id;
}

/// A value may be given as its whole ini line. Any other '=' belongs to the value.
std::string_view withoutKey(std::string_view text, std::string_view key) {
    const size_t equals = text.find('=');
    const bool keyed = equals != text.npos && equalsIgnoringCase(withoutBlanks(text.substr(0, equals)), key);
    return keyed ? text.substr(equals + 1) : text;
}

PDFPermission permissionsFrom(const std::string& list) {
    PDFPermission permissions = PDFPermission::None;
    for (const std::string& entry : woxString::tokenizeToArray(list.c_str(), "|")) {
        const int number = woxString::toInt(entry.c_str());
        if (number < 0 || number >= std::ssize(kPermissions)) {
            printUnlessQuiet("Warning! Invalid Permission Flag %d in PDFSecurity Option. Option Ignored.\n", number);
        } else {
            permissions = number == 0 ? kPermissions[0] : permissions | kPermissions[number];
        }
    }
    return permissions;
}

std::string passwordFrom(const char* text) {
    return std::string(std::string_view(orEmpty(text)).substr(0, kMaxPasswordLength));
}

void storeIfGiven(int& target, const std::string& field) {
    if (!field.empty()) target = woxString::toInt(field.c_str());
}

}  // namespace

woxPDFOutConfig* woxIni::getPDFOutConfig() {
    if (!pdfOutConfig_) pdfOutConfig_ = std::make_unique<woxPDFOutConfig>();
    return pdfOutConfig_.get();
}

void woxIni::setPDFCompression(const char* text) {
    if (text) pdfCompression_ = !isOff(text);
}

void woxIni::setPDFBookMark(const char* text) {
    pdfBookMarks_ = isOn(text);
}

void woxIni::setPDFUIOptions(const char* text) {
    using enum PDFUIOption;
    pdfUIOptions_ = flagsSwitchedOn(text, {HideToolBar, HideMenuBar, HideWindowControls});
}

void woxIni::setPDFWinOptions(const char* text) {
    using enum PDFWinOption;
    pdfWinOptions_ = flagsSwitchedOn(text, {FitWindow, CenterWindow, FullScreen, DisplayDocumentTitle});
}

void woxIni::setPDFDocLimits(int pages) {
    pdfPageLimit_ = pages;
    pdfLimits_ = {};
    pdfLimits_.maxPages = pages;
}

void woxIni::setPDFDocLimits(const char* text) {
    if (isNullOrEmpty(text)) return;
    int64_t* const limits[] = {&pdfLimits_.maxPages,  &pdfLimits_.maxFonts,   &pdfLimits_.maxImages,
                               &pdfLimits_.maxAnnots, &pdfLimits_.maxObjects, &pdfLimits_.maxPatterns};
    const TextList fields = trimmedFieldsOf(text, std::size(limits));
    for (size_t i = 0; i < fields.size(); ++i) *limits[i] = wholeNumber(fields[i].c_str()).value_or(0);
    pdfLimits_.format1 = false;
    pdfLimits_.formatValue = text;
}

// PDF/A and PDF/UA

void woxIni::setPDFAConformanceLevel(char level) {
    const bool known = level != '\0' && std::string_view("ABU").find(upperCase(level)) != std::string_view::npos;
    if (!known && level != '\0')
        warnOfInvalidValue("PDF/A Level", std::string(1, level).c_str(), "Using default Level B");
    pdfaId_.conformance = known ? level : 'B';
}

void woxIni::setPDFAIdentifier(const char* text) {
    pdfaId_ = identifierFrom(pdfaId_.conformance, fieldsOf(orEmpty(text), kIdentifierNumbers));
}

void woxIni::setDefaultPDFAExtSchemaDefinition() {
    pdfaExtSchema_ = formatText(kExtensionSchema, kOwnMetadataNamespace, kOwnMetadataNamespace);
}

void woxIni::setPDFUAConformanceLevel(char level) {
    const bool known = upperCase(level) == kPDFUALevelWithPDFA;
    if (!known && level != '\0') warnOfInvalidValue("PDF/UA Level", std::string(1, level).c_str(), "Ignoring Level");
    pdfuaId_.conformance = known ? kPDFUALevelWithPDFA : '\0';
}

void woxIni::setOutputLanguage(const char* text) {
    woxNullableText language = setMutator(text);
    // Written into the file as it stands, a text that is no tag makes a PDF/UA file invalid.
    if (!language.isNullOrEmpty() && !woxUtils::isLanguageTag(language.get())) {
        warnOfInvalidValue("Output Language", language.get(), "not a language tag such as en-US. Ignoring it");
        return;
    }
    outputLanguage_ = std::move(language);
}

void woxIni::setPDFUAIdentifier(const char* text) {
    pdfuaId_ = identifierFrom(pdfuaId_.conformance, entriesOf(text));
}

bool woxIni::isPDFAOutput() const {
    return outputFormat_ == OutputFormat::PDFA ||
           (outputFormat_ == OutputFormat::PDFUA && pdfuaId_.conformance == kPDFUALevelWithPDFA);
}

// Security and watermark

void woxIni::loadPDFSecurityOptions(const char* text) {
    const std::string_view value = withoutKey(orEmpty(text), "PDFSecurity");
    if (value.empty()) return;
    const TextList fields = trimmedFieldsOf(value, 4);
    security_.text = std::string(value);
    if (!fields[0].empty()) setPDFSecurityOwnerPwd(fields[0].c_str());
    if (!fields[1].empty()) setPDFSecurityUserPwd(fields[1].c_str());
    storeIfGiven(security_.keyLength, fields[2]);
    if (const PDFPermission given = permissionsFrom(fields[3]); given != PDFPermission::None) {
        security_.permissions = given;
    }
}

void woxIni::setPDFSecurityOwnerPwd(const char* text) {
    security_.ownerPassword = passwordFrom(text);
}

void woxIni::setPDFSecurityUserPwd(const char* text) {
    security_.userPassword = passwordFrom(text);
}

void woxIni::loadWaterMarkDetails(const char* text) {
    if (!text) return setWaterMarkDetailsToDefault();
    const TextList fields = trimmedFieldsOf(withoutKey(text, "Watermark"), 7);
    if (!fields[0].empty()) setWaterMarkText(fields[0].c_str());
    if (!fields[1].empty()) setWaterMarkFont(fields[1].c_str());
    storeIfGiven(watermark_.fontSize, fields[2]);
    storeIfGiven(watermark_.angle, fields[3]);
    storeIfGiven(watermark_.red, fields[4]);
    storeIfGiven(watermark_.green, fields[5]);
    storeIfGiven(watermark_.blue, fields[6]);
}

void woxIni::setPDFCustomFilterStream(const char* text) {
    static constexpr PDFCustomFilter kPositions[] = {PDFCustomFilter::CCITT, PDFCustomFilter::Flate};
    pdfCustomFilters_ = PDFCustomFilter::All;
    const TextList entries = entriesOf(text);
    if (entries.size() > std::size(kPositions)) return;
    for (size_t i = 0; i < entries.size(); ++i) applyOnOff(pdfCustomFilters_, kPositions[i], entries[i].c_str());
}
