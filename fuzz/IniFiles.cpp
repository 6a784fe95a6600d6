// Feeds arbitrary bytes to the settings readers as a file: TIniFile (every section, key and
// typed value) and the file-based registry store over the same file. A value written back
// must read back the same.
#include "support/FuzzSupport.h"

#include "platform/win/Registry.h"
#include "rtl/Exceptions.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

#include <cstdio>
#include <string>
#include <vector>

// Takes the input through one scratch file twice, first as an ini file, then as a registry store.
// The first pass gathers section names and their keys, and the second looks up just those. An
// Exception merely ends the pass it is raised in, while a failed check aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = FuzzSupport::WriteScratch(Data, Size, ".ini");
    TStringList Sections;
    std::vector<std::vector<std::string>> KeysOf;
    try {
        TIniFile Ini(Path);
        Ini.ReadSections(Sections);
        for (int I = 0; I < Sections.Count(); ++I) {
            const std::string& Section = Sections[I];
            TStringList Keys, Values;
            Ini.ReadSection(Section, Keys);
            Ini.ReadSectionValues(Section, Values);
            // Added before the typed reads, so KeysOf[I] stays paired with Sections[I] even when
            // one of them throws.
            KeysOf.emplace_back();
            for (int K = 0; K < Keys.Count(); ++K) {
                (void)Ini.ReadInteger(Section, Keys[K], 0);
                (void)Ini.ReadBool(Section, Keys[K], false);
                (void)Ini.ReadFloat(Section, Keys[K], 0);
                KeysOf.back().push_back(Keys[K]);
            }
        }
        Ini.WriteString("Fuzz", "Key", "Value");
        // Again reads by path, so the new value must be in the file first.
        Ini.UpdateFile();
        TIniFile Again(Path);
        if (Again.ReadString("Fuzz", "Key", "") != "Value") std::abort();
    } catch (const Exception&) {
    }
    try {
        // Puts the input's bytes back after the write above; Path is reused, so the same suffix
        // must give the same file.
        FuzzSupport::WriteScratch(Data, Size, ".ini");
        TRegistry Registry(Path);
        for (size_t I = 0; I < KeysOf.size(); ++I) {
            if (!Registry.OpenKeyReadOnly(Sections[static_cast<int>(I)])) continue;
            for (const std::string& Name : KeysOf[I]) {
                const int Bytes = Registry.GetDataSize(Name);
                // Never empty: with Bytes 0 there is room for one byte, and a read answering 1
                // aborts.
                std::vector<uint8_t> Buffer(Bytes > 0 ? static_cast<size_t>(Bytes) : 1);
                if (Registry.ReadBinaryData(Name, Buffer.data(), static_cast<int>(Buffer.size())) > Bytes && Bytes >= 0)
                    std::abort();
            }
            Registry.CloseKey();
        }
    } catch (const Exception&) {
    }
    std::remove(Path.c_str());
    return 0;
}
