// TNavShellLocator: a persistent reference to one folder of the namespace, by absolute ID list
// or by special-folder number, readable and settable as a file-system path and stored in form
// data as the binary property "Pidl".
//
// "Pidl" (little-endian): a kind byte (0 = ID list, other = special folder); for a special
// folder one byte with its number; for an ID list a 32-bit length L (with the 2-byte
// terminator) and L bytes of the list. L = 0 loads as special folder 0 (the desktop). A
// kind-0 locator without a list is not written, so it loads back as the desktop.
#pragma once

#include "platform/shellns/ShIdList.h"
#include "rtl/Streams.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <string>

class TNavShellLocator : public TPersistent {
public:
    // Kinds of locator.
    enum : uint8_t { lkIdList = 0, lkSpecialFolder = 1 };
    // The special-folder number every SetIdList leaves (no special folder).
    static constexpr uint8_t NoSpecialFolder = 50;

    TNavShellLocator() = default;
    ~TNavShellLocator() override;
    const char* ClassName() const override { return "TNavShellLocator"; }

    // The absolute list (owned by the locator; nullptr = the desktop). A special folder is
    // resolved on first request and kept; one that cannot be resolved gives nullptr.
    PCItemIDList GetIdList();
    // Points the locator at a copy of List (an empty list or none: the desktop); kind becomes
    // lkIdList. Fires OnChange when it now points elsewhere; when the old and new lists cannot
    // be compared, that counts as a change.
    void SetIdList(PCItemIDList List);
    void Clear() { SetIdList(nullptr); }
    // The file-system path; the desktop directory for an empty locator; "" for a folder
    // without a path (Computer).
    std::string GetPathName();
    // Never raises: a path that does not parse points the locator at the desktop.
    void SetPathName(const std::string& Path);
    bool IsEqual(TNavShellLocator* Other);
    void Assign(TPersistent* Source) override;

    uint8_t Kind() const { return FKind; }
    uint8_t SpecialFolder() const { return FSpecialFolder; }

    TNotifyEvent OnChange;

protected:
    void DefineProperties(TFiler& Filer) override;
    virtual void Changed();

private:
    void ReadPidl(TStream& Stream);
    void WritePidl(TStream& Stream);
    void FreeList();

    uint8_t FKind = lkIdList;
    PItemIDList FIdList = nullptr;
    uint8_t FSpecialFolder = 0;
};
