#include <algorithm>
#include <map>
#include <string_view>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// Reads the keys and values of one entry of the attachment text. The notation resembles JSON, but has no escapes,
/// and its quotes may be missing, since a shell tends to remove them.
class EntryScanner {
public:
    using Entry = std::map<std::string_view, woxNullableText>;

    /// `text` begins behind the entry's '{'.
    explicit EntryScanner(std::string_view text) : rest_(text) {}

    /// The first value of each key; nothing when the entry is not closed.
    std::optional<Entry> scan() {
        Entry entry;
        for (skip(" \t,:"); !rest_.empty(); skip(" \t,:")) {
            if (rest_.front() == '}') return entry;
            const std::string_view key = takeQuotedOr(kKeyEnd);
            skip(" \t:");
            entry.try_emplace(key, std::string(takeValue()));
        }
        return std::nullopt;
    }

    std::string_view rest() const { return rest_; }

private:
    static constexpr std::string_view kKeyEnd = " \t,:}\"";

    void skip(std::string_view characters) { take(rest_.find_first_not_of(characters)); }

    std::string_view take(size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    /// A quote that is never closed is passed over.
    std::optional<std::string_view> takeQuoted() {
        if (!rest_.starts_with('"')) return std::nullopt;
        take(1);
        const size_t close = rest_.find('"');
        if (close == rest_.npos) return std::nullopt;
        return take(close + 1).substr(0, close);
    }

    std::string_view takeQuotedOr(std::string_view end) {
        const auto quoted = takeQuoted();
        return quoted ? *quoted : take(rest_.find_first_of(end));
    }

    /// A value without quotes may hold commas; it ends at the one that a key follows.
    std::string_view takeValue() {
        if (const auto quoted = takeQuoted()) return *quoted;
        size_t end = rest_.find_first_of(",}\"");
        while (end != rest_.npos && rest_[end] == ',' && !beginsWithKey(rest_.substr(end + 1))) {
            end = rest_.find_first_of(",}\"", end + 1);
        }
        return settingText::withoutBlanks(take(end));
    }

    static bool beginsWithKey(std::string_view text) {
        text = settingText::withoutBlanks(text);
        if (text.starts_with('"')) return true;
        text.remove_prefix(std::min(text.size(), text.find_first_of(kKeyEnd)));
        return settingText::withoutBlanks(text).starts_with(':');
    }

    std::string_view rest_;
};

// The file is attached all the same; what a misspelt key gave would otherwise be left out without a word.
void warnOfUnknownKeys(const EntryScanner::Entry& entry, std::string_view text) {
    for (const auto& [key, value] : entry) {
        if (key == "filename" || key == "desc" || key == "relation" || key == "mime") continue;
        printConsole(
            "Warning! Key (%.*s) of the entry ({%.*s}) on attachments list is not known and is ignored: the "
            "keys are filename, desc, relation and mime\n",
            static_cast<int>(key.size()), key.data(), static_cast<int>(text.size()), text.data());
    }
}

}  // namespace

bool woxPDFOutConfig::processAttachments(std::string* reason) {
    if (!attachments_) return false;
    if (!attachmentList_) attachmentList_.emplace();

    // An entry that attaches nothing is refused rather than passed over: a misspelt key would otherwise leave the
    // output without its attachment and the run would say nothing.
    const auto refuse = [&](const std::string& objection) {
        if (!quiet_) printRefusal("Error! %s\n", objection.c_str());
        if (reason) *reason = objection;
        return false;
    };
    std::string_view rest = attachments_.view();
    for (size_t open = rest.find('{'); open != rest.npos; open = rest.find('{')) {
        rest.remove_prefix(open + 1);
        EntryScanner scanner(rest);
        std::optional<EntryScanner::Entry> entry = scanner.scan();
        if (!entry) {
            return refuse(formatText("Invalid entry (at %s) on attachments list: it has no closing '}'",
                                     std::string(rest).c_str()));
        }
        const auto valueOf = [&](std::string_view key) { return (*entry)[key].get(); };
        if (!valueOf("filename")) {
            const std::string_view text = rest.substr(0, rest.size() - scanner.rest().size());
            return refuse(
                formatText("Invalid entry ({%s}) on attachments list: it has no filename (the keys are "
                           "filename, desc, relation and mime)",
                           std::string(text).c_str()));
        }
        if (!quiet_) warnOfUnknownKeys(*entry, rest.substr(0, rest.size() - scanner.rest().size()));
        attachmentList_->addAttachment(valueOf("filename"), valueOf("desc"), valueOf("relation"), valueOf("mime"));
        rest = scanner.rest();
    }
    return true;
}

bool woxPDFOutConfig::validateAttachments(const char* iniDirectory, std::string* reason) {
    if (!iniDirectory) return false;
    if (!attachmentList_) return true;

    for (_conf_pdfout_attachment& attachment : *attachmentList_) {
        const char* name = attachment.getFilename();
        if (!name || woxUtils::isFTPPath(name)) continue;

        std::string path = name;
        if (!woxUtils::isAbsolutePath(name)) {
            path = iniDirectory;
            woxUtils::checkAndAddSlash(path) += name;
            if (!quiet_) {
                printConsole("Info: Relative attachment file (%s) made absolute with INI path (%s)\n", name,
                             path.c_str());
            }
        }
        if (!woxUtils::isFile(path.c_str()) || !woxUtils::isReadable(path.c_str())) {
            const std::string objection =
                formatText("Attachment file (%s) does not exist or not readable", path.c_str());
            if (!quiet_) printRefusal("Error! %s\n", objection.c_str());
            if (reason) *reason = objection;
            return false;
        }
        attachment.setFilename(path.c_str());
    }
    return true;
}
