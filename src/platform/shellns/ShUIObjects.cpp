/*
 * Resolves items one by one through their folder and stops at the first failure, so on an error
 * Items may still hold the entries before it.
 */
#include "platform/shellns/ShUIObjects.h"

HRESULT ShResolveUIItems(IShellFolder& Folder, int Count, const PCItemIDList* Lists, std::vector<TShUIItem>& Items) {
    Items.clear();
    if (Count < 1 || !Lists) return E_INVALIDARG;
    for (int I = 0; I < Count; ++I) {
        TShUIItem Item;
        if (const HRESULT Hr = Folder.GetDisplayNameOf(Lists[I], SHGDN_FORPARSING, Item.Path); FAILED(Hr)) return Hr;
        if (Item.Path.empty() || Item.Path[0] != '/') return E_NOTIMPL;
        // These bits are the question; the call below replaces them with the folder's answer.
        Item.Attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_FOLDER |
                          SFGAO_FILESYSTEM | SFGAO_LINK;
        if (const HRESULT Hr = Folder.GetAttributesOf(1, &Lists[I], Item.Attributes); FAILED(Hr)) return Hr;
        Items.push_back(std::move(Item));
    }
    return S_OK;
}
