#include "collections/AddAllRule.h"

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFile.h"
#include "rtl/UserFile.h"

namespace {

// Whether the picture engine reads Path as a picture, as File > Open does: its header, then its
// data to the end (a JPEG at an eighth of its size, which still reads every part of the file),
// so that a file cut short or damaged past its header is refused as Open refuses it.
bool PictureReadable(const std::string& Path) {
    FILEINFO Info{};
    if (Pix_FileInfo(Path, &Info, sizeof(Info), 0, nullptr) != PIX_SUCCESS || Info.Width <= 0 || Info.Height <= 0)
        return false;
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    Options.ScaleDenom = 8;
    TBitmapHandleRecord Page;
    const bool Loaded = Pix_LoadFile(Path, &Page, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY, LOADFILE_ALLOCATE,
                                     nullptr, nullptr, &Options, nullptr) == PIX_SUCCESS;
    if (Loaded) Pix_FreeBitmap(&Page);
    return Loaded;
}

}  // namespace

TAddAllFile AddAllFile(const std::string& Path, bool IsPicture, const std::unordered_set<std::string>& Listed) {
    if (Listed.contains(Path)) return TAddAllFile::Listed;
    if (const TUserFile File(Path); File.NotAFile()) return TAddAllFile::NotAFile;
    if (IsPicture && !PictureReadable(Path)) return TAddAllFile::Unreadable;
    return TAddAllFile::Add;
}

const char* AddAllLeftOutHeading(TAddAllFile Why) {
    return Why == TAddAllFile::Listed     ? "These files are in the list already and were left out:"
           : Why == TAddAllFile::NotAFile ? "Each of these is not a file that can be read and was left out:"
                                          : "These pictures cannot be read (empty or damaged) and were left out:";
}
