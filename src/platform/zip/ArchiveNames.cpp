/*
 * Works out where archives go, when packing and when unpacking. One function only computes a path;
 * the other makes the folder it returns.
 */
#include "platform/zip/ArchiveNames.h"

#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

#include <cerrno>
#include <sys/stat.h>

std::string DistributionZipName(const std::string& Location, const std::string& ChosenFolder,
                                const std::string& FirstFile) {
    if (UpperCase(ExtractFileExt(Location)) == ".ZIP" || Location != ChosenFolder) return Location;
    const std::string Name = ExtractFileName(FirstFile);
    const size_t Dot = Name.rfind('.');
    // A FirstFile without a folder part also leaves Location as it is.
    if (Dot == std::string::npos || Name.size() == FirstFile.size()) return Location;
    return IncludeTrailingPathDelimiter(Location) + Name.substr(0, Dot) + ".ZIP";
}

std::string MakeUnpackFolder(const std::string& Archive) {
    const std::string Name = ExtractFileName(Archive);
    const size_t Dot = Name.find('.');
    std::string Base = Dot != 0 ? Name.substr(0, Dot) : ChangeFileExt(Name, "");
    if (Base.empty()) Base = Name;
    const std::string Wanted = ExtractFilePath(Archive) + Base;
    std::string Folder = Wanted;
    // mkdir is itself the test for a free name, so no other program can take it between check and
    // creation. The last name tried ends in " (9999)".
    for (int Number = 2; ::mkdir(Folder.c_str(), 0777) != 0; ++Number) {
        if (errno != EEXIST || Number > 9999) return {};
        Folder = Wanted + " (" + std::to_string(Number) + ")";
    }
    return Folder;
}
