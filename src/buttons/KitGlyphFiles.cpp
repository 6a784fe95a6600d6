/*
 * Resolves a glyph name to an existing file: the resource folder is cut from the front if present,
 * FindFileNoCase matches the rest, and an empty result raises EFOpenError.
 */
#include "buttons/KitGlyphFiles.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SystemErrors.h"

#include <cerrno>

std::string KitGlyphFileName(const std::string& Name) {
    const std::string Folder = ResourceFolder();
    std::string_view Rest = Name;
    if (Rest.starts_with(Folder)) Rest.remove_prefix(Folder.size());
    const std::string Found = FindFileNoCase(Folder, Rest);
    if (Found.empty())
        throw EFOpenError(Format(SFOpenError, {JoinPath(Folder, Rest), SystemErrorSentence(ENOENT)}));
    return Found;
}
