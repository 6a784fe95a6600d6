// Result codes, attribute and flag values of the shell namespace.
//
// Results are 32-bit codes: 0 and other non-negative values succeed, negative ones fail.
// Failures that come from the system carry the errno value in the low 16 bits of a
// facility-7 code (HResultFromErrno), so ShellErrorText can say why in the program's words.
#pragma once

#include "rtl/HResult.h"

#include <cstdint>
#include <string>

// File operations that stopped to keep the user's files (ShellErrorText explains each).
inline constexpr HRESULT SH_E_MOUNTBELOW = static_cast<HRESULT>(0x80040C01u);    // a volume is mounted inside
inline constexpr HRESULT SH_E_SOURCECHANGED = static_cast<HRESULT>(0x80040C02u); // a move kept changed originals
inline constexpr HRESULT SH_E_CLEANUPFAILED = static_cast<HRESULT>(0x80040C03u); // a partial copy stayed

// A success code carrying a signed 16-bit value in its low word (CompareIDs' answer).
constexpr HRESULT MakeCompareResult(int Value) {
    return static_cast<HRESULT>(static_cast<uint16_t>(static_cast<int16_t>(Value < 0 ? -1 : (Value > 0 ? 1 : 0))));
}
// The signed 16-bit code in the low word of a result.
constexpr int ShortFromResult(HRESULT Hr) { return static_cast<int16_t>(static_cast<uint16_t>(Hr & 0xFFFF)); }

// A failure code for a system error number (errno).
constexpr HRESULT HResultFromErrno(int Errno) {
    return Errno == 0 ? E_FAIL : static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(Errno) & 0xFFFFu));
}
// Why a result code failed, as a sentence in the program's words ("" for success codes).
std::string ShellErrorText(HRESULT Hr);

// Attributes of an item (GetAttributesOf).
inline constexpr uint32_t SFGAO_CANCOPY = 0x00000001;
inline constexpr uint32_t SFGAO_CANMOVE = 0x00000002;
inline constexpr uint32_t SFGAO_CANLINK = 0x00000004;
inline constexpr uint32_t SFGAO_CANRENAME = 0x00000010;
inline constexpr uint32_t SFGAO_CANDELETE = 0x00000020;
inline constexpr uint32_t SFGAO_DROPTARGET = 0x00000100;
inline constexpr uint32_t SFGAO_GHOSTED = 0x00008000;
inline constexpr uint32_t SFGAO_LINK = 0x00010000;
inline constexpr uint32_t SFGAO_SHARE = 0x00020000;
inline constexpr uint32_t SFGAO_READONLY = 0x00040000;
inline constexpr uint32_t SFGAO_HIDDEN = 0x00080000;
inline constexpr uint32_t SFGAO_STREAM = 0x00400000;
inline constexpr uint32_t SFGAO_VALIDATE = 0x01000000;
inline constexpr uint32_t SFGAO_REMOVABLE = 0x02000000;
inline constexpr uint32_t SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr uint32_t SFGAO_FOLDER = 0x20000000;
inline constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000;
inline constexpr uint32_t SFGAO_HASSUBFOLDER = 0x80000000;

// What EnumObjects lists.
inline constexpr uint32_t SHCONTF_FOLDERS = 0x20;
inline constexpr uint32_t SHCONTF_NONFOLDERS = 0x40;
inline constexpr uint32_t SHCONTF_INCLUDEHIDDEN = 0x80;

// Kinds of display names (GetDisplayNameOf).
inline constexpr uint32_t SHGDN_NORMAL = 0x0000;
inline constexpr uint32_t SHGDN_INFOLDER = 0x0001;
inline constexpr uint32_t SHGDN_FOREDITING = 0x1000;
inline constexpr uint32_t SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr uint32_t SHGDN_FORPARSING = 0x8000;

// Column formats and states (GetDetailsOf, GetDefaultColumnState).
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr uint32_t SHCOLSTATE_ONBYDEFAULT = 0x10;

// Special-folder numbers that have a place in this namespace (see ShSpecialFolders.h).
inline constexpr int CSIDL_DESKTOP = 0x00;
inline constexpr int CSIDL_PERSONAL = 0x05;
inline constexpr int CSIDL_SENDTO = 0x09;
inline constexpr int CSIDL_MYMUSIC = 0x0D;
inline constexpr int CSIDL_MYVIDEO = 0x0E;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
inline constexpr int CSIDL_DRIVES = 0x11;
inline constexpr int CSIDL_APPDATA = 0x1A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
inline constexpr int CSIDL_INTERNET_CACHE = 0x20;
inline constexpr int CSIDL_MYPICTURES = 0x27;
inline constexpr int CSIDL_PROFILE = 0x28;

// What a change-notification handle reports (FindFirstChangeNotification).
inline constexpr uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x001;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_DIR_NAME = 0x002;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x004;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_SIZE = 0x008;
inline constexpr uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x010;

// Device events of the mount watcher (ShMountWatch.h).
inline constexpr uint32_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr uint32_t DBT_DEVICEREMOVECOMPLETE = 0x8004;
