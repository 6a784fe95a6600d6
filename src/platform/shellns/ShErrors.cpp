/*
 * Turns a result code into a sentence for the user: first by the codes it names, then as a wrapped
 * system error, then with a general sentence, while success gives an empty text.
 */
#include "platform/shellns/ShTypes.h"

#include "rtl/SystemErrors.h"

std::string ShellErrorText(HRESULT Hr) {
    switch (Hr) {
    case E_NOTIMPL:
    case E_NOINTERFACE: return "That cannot be done with this item.";
    case E_OUTOFMEMORY: return "There is not enough memory to do it.";
    case E_INVALIDARG: return "That does not apply to this item.";
    case E_NOMOREITEMS: return "There are no more items.";
    case SH_E_MOUNTBELOW:
        return "Another volume is mounted inside this folder, so it was left alone. Unmount that volume first.";
    case SH_E_SOURCECHANGED:
        return "The items were copied, but some of them changed while they were being moved and were kept in "
               "their old place as well.";
    case SH_E_CLEANUPFAILED: return "The copy did not finish, and its unfinished part could not be removed.";
    default: break;
    }
    if (SUCCEEDED(Hr)) return {};
    // The low 16 bits hold the system error code, so 0x80070005 asks for the sentence of code 5.
    if ((static_cast<uint32_t>(Hr) & 0xFFFF0000u) == 0x80070000u) return SystemErrorSentence(Hr & 0xFFFF);
    return "The item could not be handled.";
}
