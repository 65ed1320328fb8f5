#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxException.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/Triplets/woxTripletMask.h"
#include "core/Parser/AFPParser/woxFieldReading.h"
#include "core/Parser/AFPParser/woxTextCondition.h"
#include "core/Parser/woxParser.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxAFPObject;
class woxAttributeElement;
class woxIni;
class woxPtocaMedia;
class woxPtocaPage;
class woxTripletParser;

/// The data of one No Operation field.
struct _NoOperationData {
    std::string text;  ///< translated to ASCII
    woxBytes ebcdic;
};

/// The base of every parser of AFP data. It fetches structured fields and has the steps that recur in reading them.
/// It reads the settings that it is made with, which must outlive it: those of the pool for the parsers that the pool
/// makes, those of its maker for the rest.
///
/// The *current field* is the reader's one record, which the next read overwrites, whichever parser makes it. A
/// typical parser reads:
///
///     setSFIBlock(begin);
///     readNamedField("BPT", "Begin Presentation Text", TripletMask::BeginObject);
///     readFieldsThrough(FieldId::EndPresentationText, [this](woxStructuredField& field) {
///         switch (field.id()) {
///         case FieldId::PresentationTextData: return ptocaTextData();
///         case FieldId::EndPresentationText: return endPresentationText();
///         default: return unknownSFIId(field.getSFTypeID());
///         }
///     });
class woxAFPParser : public virtual woxParser {
public:
    /// The kind of resource that a parser reads.
    enum class objectType : int {
        None = 0,
        Overlay = 1,
        PageSegment = 2,
        FormDef = 3,
        CharacterSet = 5,
        CodePage = 6,
        CodedFont = 7,
        Graphics = 8,
        ObjectContainer = 9,
        PageDef = 10,
    };

    static constexpr int kIllegalAngle = -1;

    explicit woxAFPParser(const woxIni& settings);
    /// Takes the pool's triplet parser and the resource date along.
    ~woxAFPParser() override;

    int open() override { return 0; }
    Type getType() const override { return Type::AFP; }
    /// The indentation of this parser's lines in the log. Those that nest give `level_`.
    virtual int getLevelToShift() const { return 0; }

    objectType getObjectType() const { return objectType_; }
    void setObjectType(objectType type) { objTypePrev = std::exchange(objectType_, type); }
    static objectType getPrevParsedObject() { return objTypePrev; }
    /// Between two inputs: forgets the previous object type, the resource date and the count of unnamed overlays.
    static void resetStaticState();

    // ---- Fields

    /// Makes the next field that is no NOP current, as `readNextField` finds it. Null stands for `pmIOStream`.
    woxStructuredField* getSFIBlock(woxIOStream* input = nullptr);
    woxStructuredField* getCurSFIBlock() const { return field_; }
    void setSFIBlock(woxStructuredField* field) { field_ = field; }

    /// As `dumpField`.
    static int dumpSFI(woxIOStream* dumper, const woxStructuredField* field) { return dumpField(dumper, field); }
    /// Makes the field current and appends a copy of it without the 0x5A. Gives the length of the copy.
    int readSFI(std::vector<woxBytes>& copies, woxStructuredField* field);

    // ---- No Operation fields

    /// Gets each NOP that `getSFIBlock` passes over, as the current field. This one logs it and drops it.
    virtual void noOperation() { readNoOperation(); }
    /// Defines a resource alias if the text is such a definition, and else keeps the record for the next page.
    void processNoOperationData(_NoOperationData data) const;

    /// Eight digits, or null.
    static const char* getResourceDate() { return pmsResourceDate.get(); }
    static void setResourceDate(const char* date) { pmsResourceDate = date; }
    /// Takes the resource date from a text such as "RESDATE 20240131", which it cuts behind the date.
    static void extractTimeStamp(std::string& text);
    static bool isValidTimeStamp(const char* date);
    /// 0 when the characters are no number, -1 for a null text.
    static int extractInt(const char* text, int offset, int count);

    // ---- The log

    /// The line of the current field. Both write nothing unless `LogFlag::Fields` is set.
    void logStructuredField(const char* shortName, const char* longName, const char* detail = nullptr) const;
    void logStructuredField(uint16_t typeId, const char* detail = nullptr) const;
    static void writeLog(const char* text);
    /// Reports the current field as unexpected.
    void unknownSFIId(int typeId) const;
    static void logImageColor(long color);
    /// The name of a field's type id, a drawing order or a control sequence; empty for an unknown code.
    static const char* fetchSFINameASString(int code);
    [[noreturn]] static void throwParserException(ErrorId id,
                                                  woxException::Severity severity = woxException::Severity::Fatal,
                                                  std::source_location where = std::source_location::current());

    // ---- Names, angles and colours

    /// "Ovl1", "Ovl2" and so on.
    static std::string getUniqueOvlId();
    /// 0, 90, 180, 270 or `kIllegalAngle`.
    static int getAngleInDegress(uint16_t orientation);
    static void setInitialTextValues(textCondition* conditions) { *conditions = {}; }

    unsigned long getPPDefColor() const { return defaultColor_; }
    void setPPDefColor(unsigned long color) { defaultColor_ = color; }
    woxColorSpace getPPDefColorSpace() const { return defaultColorSpace_; }
    void setPPDefColorSpace(woxColorSpace space) { defaultColorSpace_ = space; }
    woxColorSpace getColorSpecSpace() const { return colorSpecSpace_; }
    void setColorSpecSpace(woxColorSpace space) { colorSpecSpace_ = space; }
    /// Reads the parameters of Set Extended Text Color from the current field, and lowers `remaining` by what it read.
    /// Whether it set the presentation default colour, which an unknown space, CIELAB or a short value do not.
    bool setExtendedTextColor(uint8_t& remaining);

    // ---- Objects of a page

    /// These three add a whole object to the page as raw fields, for the AFP output to pass through. A graphics
    /// object selects the fonts of its character strings, and a bar code object the font of its readable text, by
    /// local id, from its own Map Coded Font fields or else from those of its page, the `pageFontMaps`; the output
    /// maps the page's fonts anew, so such an object takes copies of the page's fields into its own environment group.
    /// It keeps the fonts that it maps, for the output to carry.
    void readBarCodeObject(woxPtocaPage* page, woxStructuredField* begin, std::span<const woxBytes> pageFontMaps = {});
    void readGraphicsObject(woxPtocaPage* page, woxStructuredField* begin, std::span<const woxBytes> pageFontMaps = {});
    void readObjectContainer(woxPtocaPage* page, woxStructuredField* begin);
    /// Registers the container as a resource and includes it on the media, which may be null.
    void parseObjectContainer(woxPtocaMedia* media, woxStructuredField* begin);

protected:
    const woxIni& settings() const { return settings_; }
    woxStructuredField& field() const { return *field_; }
    /// The pool's. Do not keep it: it goes with any AFP parser that is deleted.
    static woxTripletParser& triplets();

    /// Fetches fields and hands each to `handle`, the last being `end`. A field that is too short for its handler
    /// (I199) is given up, and reading goes on. Whatever the fetch raises passes, the end of the input too.
    void readFieldsThrough(FieldId end, const std::function<void(woxStructuredField&)>& handle,
                           woxIOStream* input = nullptr);
    /// Passes over fields without looking into them, the last being `end`.
    void skipFieldsThrough(FieldId end);

    /// Reads the rest of the current field as triplets, and gives the parser with what they said. A field that has
    /// none lacks nothing, and leaves the parser's reset values.
    woxTripletParser& readTriplets(TripletMask mandatory, TripletMask optional);
    /// The same where none is required, for a field that must take effect even if a triplet is cut short.
    woxTripletParser& readOptionalTriplets(TripletMask optional);
    /// Clears the triplet parser's replace-first name and resource name.
    static void forgetTripletNames();
    /// Reads the name with which the current field begins, and logs the field with it.
    std::string readAndLogName(const char* shortName, const char* longName);
    /// The same for a begin or end field whose triplets are only checked.
    std::string readNamedField(const char* shortName, const char* longName, TripletMask optional);

    /// The attribute of the current field; null when the field is empty.
    std::unique_ptr<woxAttributeElement> readTagLogicalElement();

    /// `setExtendedTextColor` on any parameters. With `ignoreSizes` the components are not cut to their bit counts.
    /// Whether it set the presentation default colour.
    bool readExtendedTextColor(woxByteReader& parameters, bool ignoreSizes);

    /// Logs the current field as a NOP, and gives its data if it has any.
    std::optional<_NoOperationData> readNoOperation();
    /// Puts the record into the registry of those that wait for their page.
    static void keepNoOperation(_NoOperationData data);

    int level_ = 0;

private:
    void copyObject(woxPtocaPage& page, woxStructuredField* begin, FieldId end, std::span<const FieldId> accepted,
                    std::optional<std::span<const woxBytes>> pageFontMaps = std::nullopt);
    void mapFontsOf(woxAFPObject& object, std::span<const woxBytes> pageFontMaps) const;

    static inline objectType objTypePrev = objectType::None;
    static inline woxNullableText pmsResourceDate;
    static inline int iLastOvlNrThe = 0;

    const woxIni& settings_;
    woxStructuredField* field_ = nullptr;
    unsigned long defaultColor_ = 0;
    woxColorSpace colorSpecSpace_ = woxColorSpace::SOCA;
    woxColorSpace defaultColorSpace_ = woxColorSpace::SOCA;
    objectType objectType_ = objTypePrev;
};
