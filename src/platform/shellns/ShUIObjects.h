// What the namespace's context menus and drop targets know of an item (internal).
#pragma once

#include "platform/shellns/ShFolder.h"

#include <string>
#include <vector>

struct TShUIItem {
    std::string Path;        // absolute file-system path
    uint32_t Attributes = 0; // SFGAO_* of the item
};

// The paths and attributes of Count items of Folder: E_INVALIDARG for no items or a list not
// of the folder, E_NOTIMPL when an item has no file-system path.
HRESULT ShResolveUIItems(IShellFolder& Folder, int Count, const PCItemIDList* Lists, std::vector<TShUIItem>& Items);
