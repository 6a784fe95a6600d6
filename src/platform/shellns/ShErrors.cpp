#include "platform/shellns/ShTypes.h"

#include <cstring>

std::string ShellErrorText(HRESULT Hr) {
    switch (Hr) {
    case E_NOTIMPL: return "Not implemented";
    case E_NOINTERFACE: return "No such interface supported";
    case E_FAIL: return "Unspecified error";
    case E_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation";
    case E_INVALIDARG: return "The parameter is incorrect";
    case E_NOMOREITEMS: return "No more data is available";
    case SH_E_MOUNTBELOW:
        return "Another volume is mounted inside this folder, so it was left alone. Unmount that volume first.";
    case SH_E_SOURCECHANGED:
        return "The items were copied, but some of them changed while they were being moved and were kept in "
               "their old place as well.";
    case SH_E_CLEANUPFAILED: return "The copy did not finish, and its unfinished part could not be removed.";
    default: break;
    }
    if (SUCCEEDED(Hr)) return {};
    if ((static_cast<uint32_t>(Hr) & 0xFFFF0000u) == 0x80070000u) {
        char Buffer[256];
        return strerror_r(Hr & 0xFFFF, Buffer, sizeof Buffer);
    }
    return "Unspecified error";
}
