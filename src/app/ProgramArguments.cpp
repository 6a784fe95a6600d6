/*
 * Searches the arguments from the last to the first, so when several name existing folders the
 * later one wins.
 */
#include "app/ProgramArguments.h"

#include "rtl/FileUtils.h"

std::vector<std::string> ProgramArguments;

std::string CommandLineFolderOf(const std::vector<std::string>& Arguments) {
    for (auto It = Arguments.rbegin(); It != Arguments.rend(); ++It) {
        if (It->empty() || !DirectoryExists(*It)) continue;
        const std::string Folder = ExpandFileName(*It);
        // The root folder "/" is kept whole, since stripping its delimiter would leave nothing.
        return Folder.size() > 1 ? ExcludeTrailingPathDelimiter(Folder) : Folder;
    }
    return {};
}
