#include "app/BmpsFiles.h"

#include "buttons/KitGlyphFiles.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/TextFile.h"

#include <dirent.h>

#include <mutex>
#include <unordered_map>

namespace BmpsFilesImpl {

struct TBmpsFiles {
    std::mutex Lock;
    std::string ResourceFolder;  // whose Bmps the bytes are; empty until read
    std::unordered_map<std::string, std::string> Bytes;  // by the file name in lower case
};

TBmpsFiles& Files() {
    static TBmpsFiles Instance;
    return Instance;
}

// Bmps/File's bytes, as ReadBmpsFiles read them, written into Stream; false when it has not
// finished, read another resource folder's, or did not read that file.
bool CopyReadBytes(const std::string& File, TMemoryStream& Stream) {
    const std::string Folder = ResourceFolder();
    TBmpsFiles& F = Files();
    std::lock_guard Guard(F.Lock);
    if (F.ResourceFolder != Folder) return false;
    const auto It = F.Bytes.find(LowerCase(File));
    if (It == F.Bytes.end()) return false;
    Stream.Write(It->second.data(), static_cast<int64_t>(It->second.size()));
    Stream.Seek(0, soFromBeginning);
    return true;
}

}  // namespace BmpsFilesImpl

void ReadBmpsFiles() {
    using namespace BmpsFilesImpl;
    const std::string Resources = ResourceFolder();
    const std::string Folder = FindFileNoCase(Resources, "Bmps");
    DIR* Dir = Folder.empty() ? nullptr : opendir(Folder.c_str());
    if (!Dir) return;
    std::unordered_map<std::string, std::string> Bytes;
    while (const dirent* Entry = readdir(Dir)) {
        if (Entry->d_type == DT_DIR) continue;  // anything else not a file is refused below
        try {
            Bytes.emplace(LowerCase(Entry->d_name), ReadWholeFile(JoinPath(Folder, Entry->d_name)));
        } catch (const Exception&) {
            // LoadBmpsFile reads it again when asked for it
        }
    }
    closedir(Dir);
    TBmpsFiles& F = Files();
    std::lock_guard Guard(F.Lock);
    F.Bytes = std::move(Bytes);
    F.ResourceFolder = Resources;
}

std::unique_ptr<TBitmap> LoadBmpsFile(const std::string& File) {
    auto Bitmap = std::make_unique<TBitmap>();
    try {
        if (TMemoryStream Stream; BmpsFilesImpl::CopyReadBytes(File, Stream))
            Bitmap->LoadFromStream(Stream);
        else
            Bitmap->LoadFromFile(KitGlyphFileName("\\Bmps\\" + File));
    } catch (const std::exception&) {
        Bitmap = std::make_unique<TBitmap>();
    }
    return Bitmap;
}
