#include "platform/shellns/ShTypes.h"

#include <gtest/gtest.h>

#include <cerrno>

// Every result code is said in the program's words: never a Windows-style text ("Unspecified
// error", "No such interface supported") nor the system's own ("No such file or directory").
TEST(ShErrors, EachResultCodeHasTheProgramsWords) {
    const std::pair<HRESULT, const char*> Table[] = {
        {E_NOTIMPL, "That cannot be done with this item."},
        {E_NOINTERFACE, "That cannot be done with this item."},
        {E_OUTOFMEMORY, "There is not enough memory to do it."},
        {E_INVALIDARG, "That does not apply to this item."},
        {E_NOMOREITEMS, "There are no more items."},
        {E_FAIL, "The item could not be handled."},
        {HResultFromErrno(ENOENT), "It does not exist."},
        {HResultFromErrno(EACCES), "You have no permission for it."},
        {HResultFromErrno(ENOSPC), "The disk is full."},
        {S_OK, ""},
        {S_FALSE, ""},
    };
    for (const auto& [Code, Words] : Table) EXPECT_EQ(ShellErrorText(Code), Words) << std::hex << Code;
}
