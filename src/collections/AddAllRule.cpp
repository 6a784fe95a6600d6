#include "collections/AddAllRule.h"

#include "platform/pix/PixFile.h"

namespace {

// Whether the picture engine reads Path as a picture (its header only).
bool PictureReadable(const std::string& Path) {
    FILEINFO Info{};
    return Pix_FileInfo(Path, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS && Info.Width > 0 && Info.Height > 0;
}

}  // namespace

TAddAllFile AddAllFile(const std::string& Path, bool IsPicture, const std::unordered_set<std::string>& Listed) {
    if (Listed.contains(Path)) return TAddAllFile::Listed;
    if (IsPicture && !PictureReadable(Path)) return TAddAllFile::Unreadable;
    return TAddAllFile::Add;
}

const char* AddAllLeftOutHeading(TAddAllFile Why) {
    return Why == TAddAllFile::Listed ? "These files are in the list already and were left out:"
                                      : "These pictures cannot be read (empty or damaged) and were left out:";
}
