// Column widths shared by every shell list of the run and the "DirectoryCols" setting: the
// last file-system folder shown by any list decides the widths the next one gets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TListColumns;

// The file-system columns' width data: 16-bit words, the first four being the widths of
// Name, Size, Type and Modified.
struct TNavDirectoryCols {
    static constexpr int MaxBytes = 22;
    uint8_t Bytes[MaxBytes] = {200, 0, 60, 0, 100, 0, 120, 0, 50, 0};
    int Length = 10;
    int Word(int Index) const { return Bytes[2 * Index] | (Bytes[2 * Index + 1] << 8); }
};

// The registry key and value the data is read from.
inline constexpr const char* NavDirectoryColsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
inline constexpr const char* NavDirectoryColsValue = "DirectoryCols";

// The data of the user's "DirectoryCols" value over the start values; a value larger than
// MaxBytes, a missing value and any store error leave the start values.
TNavDirectoryCols NavReadDirectoryCols();
// As above from the store in RegistryFile ("" = the user's store).
TNavDirectoryCols NavReadDirectoryCols(const std::string& RegistryFile);

// The process-wide state shared by the shell lists.
class TNavColumnWidths {
public:
    static TNavColumnWidths& Shared();
    // Replaces the saved widths with the columns' current widths.
    void Save(const TListColumns& Columns);
    // Sets columns 0, 1, ... from the saved widths until either runs out.
    void Apply(TListColumns& Columns) const;
    bool Empty() const { return FWidths.empty(); }
    void Clear();
    // The last file-system column data and whether it matches Data (same length and words).
    bool MatchesRemembered(const TNavDirectoryCols& Data) const;
    void Remember(const TNavDirectoryCols& Data) { FRemembered = Data; }

private:
    std::vector<int32_t> FWidths;
    TNavDirectoryCols FRemembered{{}, 0};
};
