// Shared column widths and the "DirectoryCols" setting; see UNavShellColumns.h.
#include "shell/UNavShellColumns.h"

#include "platform/win/Registry.h"
#include "ui/ComCtrlsListView.h"

#include <cstring>
#include <exception>

TNavDirectoryCols NavReadDirectoryCols(const std::string& RegistryFile) {
    TNavDirectoryCols Data;
    try {
        TRegistry Reg = RegistryFile.empty() ? TRegistry() : TRegistry(RegistryFile);
        if (!Reg.OpenKeyReadOnly(NavDirectoryColsKey) || !Reg.ValueExists(NavDirectoryColsValue)) return Data;
        const int Size = Reg.GetDataSize(NavDirectoryColsValue);
        // The size is checked before reading because Bytes holds no more than MaxBytes.
        if (Size < 0 || Size > TNavDirectoryCols::MaxBytes) return Data;
        // Reading goes into a copy, so a read that throws halfway leaves the start values in Data
        // for the catch block. Data shorter than the buffer keeps the start values behind it,
        // while Length tells how much was read.
        TNavDirectoryCols Read = Data;
        Read.Length = Reg.ReadBinaryData(NavDirectoryColsValue, Read.Bytes, TNavDirectoryCols::MaxBytes);
        return Read;
    } catch (const std::exception&) {
        return Data;
    }
}

TNavDirectoryCols NavReadDirectoryCols() { return NavReadDirectoryCols(std::string()); }

TNavColumnWidths& TNavColumnWidths::Shared() {
    // Built on the first call and kept until the program ends.
    static TNavColumnWidths Widths;
    return Widths;
}

void TNavColumnWidths::Save(const TListColumns& Columns) {
    FWidths.clear();
    for (int I = 0; I < Columns.Count(); ++I) FWidths.push_back(Columns.Items(I)->Width());
}

void TNavColumnWidths::Apply(TListColumns& Columns) const {
    for (int I = 0; I < Columns.Count() && I < static_cast<int>(FWidths.size()); ++I)
        Columns.Items(I)->SetWidth(FWidths[static_cast<size_t>(I)]);
}

void TNavColumnWidths::Clear() {
    FWidths.clear();
    // Length 0 stands for nothing remembered; MatchesRemembered then returns false for any data.
    FRemembered = TNavDirectoryCols{{}, 0};
}

bool TNavColumnWidths::MatchesRemembered(const TNavDirectoryCols& Data) const {
    // Length / 2 * 2 compares whole words: of 11 bytes the first 10 count and the odd last one is
    // ignored.
    return FRemembered.Length != 0 && FRemembered.Length == Data.Length &&
           std::memcmp(FRemembered.Bytes, Data.Bytes, static_cast<size_t>(Data.Length / 2 * 2)) == 0;
}
