// File information of items: detail texts, type names and the icon cache that stands for
// the system image list.
//
// Icons come from the desktop's icon theme through MIME types (by file name only, so no file
// is opened); each distinct icon gets one integer index for the life of the process. Overlay
// 1 marks shared items (none on Linux), overlay 2 marks symbolic links.
#pragma once

#include "platform/shellns/ShIdList.h"

#include <QIcon>

#include <cstdint>
#include <string>

// Flags of SHGetIconIndex.
inline constexpr uint32_t SHGFI_LARGEICON = 0x0;
inline constexpr uint32_t SHGFI_SMALLICON = 0x1;
inline constexpr uint32_t SHGFI_OPENICON = 0x2;

// Size, modified and type texts of one item.
struct TShDetailTexts {
    std::string Size;     // "%sKB" of the size in KB rounded up; "" for folders and virtual items
    std::string Modified; // local short date, a space, short time; "" when not found
    std::string Type;     // "System Folder" without SFGAO_FILESYSTEM, else the type name
};
// Which texts ShDetailTexts makes; the others stay empty.
inline constexpr uint32_t SHDT_SIZE = 0x1;
inline constexpr uint32_t SHDT_TYPE = 0x2;
inline constexpr uint32_t SHDT_MODIFIED = 0x4;
inline constexpr uint32_t SHDT_ALL = SHDT_SIZE | SHDT_TYPE | SHDT_MODIFIED;
// Texts of the item at Path with the given attributes (SFGAO_FOLDER, SFGAO_FILESYSTEM).
// Volume roots (IsVolumeRoot) show neither size nor date; every other item does. The file is
// looked at only for its size or date, the type table only for its type.
TShDetailTexts ShDetailTexts(const std::string& Path, uint32_t Attributes, bool IsVolumeRoot,
                             uint32_t Wanted = SHDT_ALL);
// The text of one detail column (SHCOL_SIZE, SHCOL_TYPE or SHCOL_MODIFIED; "" for any other),
// made alone as ShDetailTexts makes it.
std::string ShDetailColumnText(const std::string& Path, uint32_t Attributes, bool IsVolumeRoot, int Column);
// "%sKB" with the size in KB rounded up and thousands grouped ("1,500KB").
std::string ShSizeText(int64_t Bytes);
// The type name of a file name (its MIME type's comment) or of a folder.
std::string ShTypeName(const std::string& FileName, bool IsFolder);
// Reads the MIME type table now, which the first type name or icon looked up reads otherwise.
// Safe on any thread, also before the application object exists.
void ShLoadTypeTable();

// The image index of the item of an absolute list (SHGFI_SMALLICON, SHGFI_OPENICON); 0 is the
// plain file icon. Needs a QGuiApplication.
int SHGetIconIndex(PCItemIDList AbsoluteList, uint32_t Flags);
// The icon of an index ( a null icon past the last one).
QIcon ShIconOf(int Index);
// Number of indices given out so far.
int ShIconCount();
// Reads ahead the images of the icons that stand in where the desktop's icon theme has none,
// which the first of them made reads otherwise. Safe on any thread once the application object
// exists.
void ShReadStyleImages();
// Overlay image 1 (shared) or 2 (link); a null icon for any other number.
QIcon ShOverlayIcon(int Overlay);
