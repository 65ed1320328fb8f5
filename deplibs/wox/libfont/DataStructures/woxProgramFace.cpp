#include "deplibs/wox/libfont/DataStructures/woxProgramFace.h"

#include <utility>

#include "deplibs/wox/common/woxRecentlyMade.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using Faces = woxRecentlyMade<std::shared_ptr<const woxProgramFace>>;

Faces& recentFaces() {
    // A face takes many times the memory of its program: a document of hundreds of small programs would keep tens of
    // megabytes in faces that no page draws again.
    constexpr size_t kMostKeptBytes = size_t{4} << 20;
    constexpr size_t kMostKeptFaces = 32;
    thread_local Faces faces(kMostKeptBytes, kMostKeptFaces);
    return faces;
}

// The faces kept share their bytes with the keys of those kept.
std::shared_ptr<const woxProgramFace> faceOf(const Faces::Bytes& bytes) {
    return std::make_shared<const woxProgramFace>(bytes);
}

}  // namespace

std::shared_ptr<const woxProgramFace> woxProgramFace::of(woxByteSpan program) {
    return recentFaces().of(asText(program), faceOf);
}

std::shared_ptr<const woxProgramFace> woxProgramFace::of(const std::shared_ptr<const std::string>& program) {
    return recentFaces().of(program, faceOf);
}

woxProgramFace::woxProgramFace(std::shared_ptr<const std::string> program) : program_(std::move(program)) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(program_->data()),
                           static_cast<FT_Long>(program_->size()), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
        const FT_Encoding encoding = face_->charmaps[i]->encoding;
        if (encoding == FT_ENCODING_ADOBE_CUSTOM || encoding == FT_ENCODING_ADOBE_STANDARD ||
            encoding == FT_ENCODING_ADOBE_EXPERT || encoding == FT_ENCODING_ADOBE_LATIN_1) {
            FT_Set_Charmap(face_, face_->charmaps[i]);
            break;
        }
    }
}

woxProgramFace::~woxProgramFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}
