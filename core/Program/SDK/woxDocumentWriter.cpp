#include "core/Program/SDK/woxDocumentWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/SDK/woxSDKTurn.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxText.h"

_zul_DocumentWriter zulDocumentWriterHandler = nullptr;
std::string sCheckInOutputFilename;

namespace {

constexpr int kNoDocument = -1;
constexpr int kDocumentNotWritten = -2;
constexpr int kListNotWritten = -3;
constexpr int kUserDataNotWritten = -4;

std::unordered_map<std::string, int> documentsByName;

struct {
    std::string path;
    int error = 0;
} lastFailure;

/// 0 or the system's error number. A file that could not be completed is removed.
int writeWholeFile(const std::string& path, woxByteSpan content) {
    if (std::error_code missing; std::filesystem::equivalent(path, pmsInputFileName.view(), missing)) return EEXIST;
    std::optional<woxPendingFile> file = woxPendingFile::create(path);
    if (!file) return errno;

    const bool written = std::fwrite(content.data(), 1, content.size(), file->file()) == content.size();
    if (written && file->commit()) return 0;
    return errno != 0 ? errno : EIO;
}

bool store(const std::string& path, woxByteSpan content, const char* what) {
    const int error = writeWholeFile(path, content);
    if (error == 0) return true;
    printConsole("Error! Unable to write %s to %s: %s\n", what, path.c_str(), std::strerror(error));
    lastFailure = {path, error};
    return false;
}

bool storeList(const std::string& path, const _zul_AttributeKeyValue* list, const char* what) {
    if (!list) return true;
    std::string lines;
    for (; list; list = list->next) lines += formatText("%s=%s\n", orEmpty(list->key), orEmpty(list->value));
    return store(path, asBytes(lines), what);
}

bool storeUserData(const std::string& stem, const _zul_UserDataElement* list) {
    for (; list; list = list->next) {
        if (!list->data || list->length == 0) continue;
        // A script may have taken the id from the input.
        std::string id = orEmpty(list->id);
        std::ranges::replace(id, '/', '_');
        if (!store(stem + '_' + id + ".dat", {list->data, list->length}, "document user data")) return false;
    }
    return true;
}

int storeDocument(const _zul_DocumentObject& document) {
    const std::string& name = sCheckInOutputFilename;
    const size_t dot = name.rfind('.');
    const size_t stemLength = dot == 0 || dot == std::string::npos ? name.size() : dot;
    std::string stem = name.substr(0, stemLength);
    if (const int number = ++documentsByName[name]; number > 1) stem += '_' + std::to_string(number);

    const bool hasData = document.data && document.length > 0;
    if (hasData && !store(stem + name.substr(stemLength), {document.data, document.length}, "document")) {
        return kDocumentNotWritten;
    }
    if (!storeList(stem + ".idx", document.indexList, "document indexes")) return kListNotWritten;
    if (!storeUserData(stem, document.userDataList)) return kUserDataNotWritten;
    return storeList(stem + ".prop", document.propertyList, "document properties") ? 0 : kListNotWritten;
}

}  // namespace

_zul_DocumentWriter skarvel_setDocumentWriter(_zul_DocumentWriter writer) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    return std::exchange(zulDocumentWriterHandler, writer);
}

int _defaultDocumentWriterMem(_zul_DocumentObject* document) {
    // A caller's own writer may have been given this one, and call it.
    return document ? underSDKGuard([document] { return storeDocument(*document); }) : kNoDocument;
}

void forgetWrittenDocuments() {
    documentsByName.clear();
}

int invokeDocumentWriterCallback(_zul_DocumentObject* document) {
    if (!zulDocumentWriterHandler) zulDocumentWriterHandler = _defaultDocumentWriterMem;
    if (zulDocumentWriterHandler != _defaultDocumentWriterMem || !document) {
        // A document that the caller could not keep is lost, and the run must not end as if it had been kept.
        const int result = zulDocumentWriterHandler(document);
        if (result < 0) {
            throwMessage(ErrorId::StreamWriteFailed, document && document->name ? document->name : "",
                         formatText("the document writer failed (result %d)", result).c_str());
        }
        return result;
    }

    if (storeDocument(*document) < 0) {
        throwMessage(ErrorId::FileOpenFailed, lastFailure.path, std::strerror(lastFailure.error));
    }
    return 0;
}
