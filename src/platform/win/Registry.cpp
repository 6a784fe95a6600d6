// The settings store over an INI file; see Registry.h.
#include "platform/win/Registry.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace RegistryImpl {
// The digit's value in either case, or -1, which ReadBytes takes as a sign that the value is not
// binary data.
int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}
} // namespace RegistryImpl

std::string TRegistry::DefaultFileName() {
    // An empty XDG_CONFIG_HOME counts as unset. HOME comes next, then the current folder.
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    std::string Dir;
    if (Xdg && *Xdg)
        Dir = Xdg;
    else if (const char* Home = std::getenv("HOME"))
        Dir = std::string(Home) + "/.config";
    else
        Dir = ".";
    return IncludeTrailingPathDelimiter(Dir) + "lumivex/registry.ini";
}

TRegistry::TRegistry() : TRegistry(DefaultFileName()) {}

TRegistry::TRegistry(const std::string& FileName) : FFileName(FileName), FIni(std::make_unique<TIniFile>(FileName)) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    // The old key is closed first, so after a failed open no key is open and reads find nothing.
    CloseKey();
    if (!KeyExists(Key)) return false;
    FCurrentKey = Key;
    FKeyOpen = true;
    return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    CloseKey();
    // With CanCreate nothing is written yet: a new key gets its section in the file with the first
    // value stored under it, and KeyExists stays false until then.
    if (!CanCreate && !KeyExists(Key)) return false;
    FCurrentKey = Key;
    FKeyOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    FKeyOpen = false;
    FCurrentKey.clear();
}

bool TRegistry::ValueExists(const std::string& Name) const {
    return FKeyOpen && FIni->ValueExists(FCurrentKey, Name);
}

// Decodes pairs of hex digits: "0AFF" gives 10 and 255. An empty value succeeds with no bytes. On
// failure Bytes may hold what came before the bad digit, so check the result first.
bool TRegistry::ReadBytes(const std::string& Name, std::vector<uint8_t>& Bytes) const {
    Bytes.clear();
    if (!ValueExists(Name)) return false;
    const std::string Hex = FIni->ReadString(FCurrentKey, Name, "");
    if (Hex.size() % 2 != 0) return false;
    Bytes.reserve(Hex.size() / 2);
    for (size_t I = 0; I < Hex.size(); I += 2) {
        const int Hi = RegistryImpl::HexDigit(Hex[I]);
        const int Lo = RegistryImpl::HexDigit(Hex[I + 1]);
        if (Hi < 0 || Lo < 0) return false;
        Bytes.push_back(static_cast<uint8_t>(Hi * 16 + Lo));
    }
    return true;
}

int TRegistry::GetDataSize(const std::string& Name) const {
    std::vector<uint8_t> Bytes;
    // -1 means missing or not hex, 0 a value that is there but empty.
    return ReadBytes(Name, Bytes) ? static_cast<int>(Bytes.size()) : -1;
}

int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int Size) const {
    std::vector<uint8_t> Bytes;
    if (Size <= 0 || !ReadBytes(Name, Bytes)) return 0;
    // A value longer than the buffer is cut to Size; the result is the number of bytes copied.
    const int N = std::min(Size, static_cast<int>(Bytes.size()));
    if (N > 0) std::memcpy(Buffer, Bytes.data(), static_cast<size_t>(N));
    return N;
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int Size) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string Hex;
    const auto* P = static_cast<const uint8_t*>(Buffer);
    for (int I = 0; I < Size; ++I) {
        // High half first, the order ReadBytes expects: 10 is stored as "0A".
        Hex += Digits[P[I] >> 4];
        Hex += Digits[P[I] & 15];
    }
    WriteString(Name, Hex);
}

// Each write passes through here. The change is made on a newly built TIniFile, which replaces
// FIni only after UpdateFile returns; if a step throws, reads go on with the old FIni.
void TRegistry::Modify(const std::function<void(TIniFile&)>& Change) {
    if (!FKeyOpen) throw ERegistryException("No registry key is open");
    auto Fresh = std::make_unique<TIniFile>(FFileName);
    Change(*Fresh);
    const std::string Dir = ExtractFileDir(FFileName);
    // The settings folder may not exist before the first write.
    if (!Dir.empty()) ForceDirectories(Dir);
    Fresh->UpdateFile();
    FIni = std::move(Fresh);
}

std::vector<std::string> TRegistry::KeyAndBelow(const std::string& Key) const {
    TStringList Sections;
    FIni->ReadSections(Sections);
    // The closing backslash keeps neighbours apart: for "A\B", the section "A\B\C" matches and
    // "A\BC" does not. Case is ignored.
    const std::string Prefix = Key + "\\";
    std::vector<std::string> Result;
    for (int I = 0; I < Sections.Count(); ++I) {
        const std::string Name = Sections.Get(I);
        if (SameText(Name, Key) || (Name.size() > Prefix.size() && SameText(Name.substr(0, Prefix.size()), Prefix)))
            Result.push_back(Name);
    }
    return Result;
}

// A key also exists when only something below it is stored: "A" exists if the file has just the
// section "A\B".
bool TRegistry::KeyExists(const std::string& Key) const { return !KeyAndBelow(Key).empty(); }

bool TRegistry::DeleteKey(const std::string& Key) {
    if (!KeyExists(Key)) return false;
    const bool WasOpen = FKeyOpen;
    // Modify refuses to work without an open key, but deleting names its own key, so the flag is
    // raised for the call and put back afterwards.
    FKeyOpen = true;
    Modify([&](TIniFile& Ini) {
        for (const std::string& Section : KeyAndBelow(Key))
            Ini.EraseSection(Section);
    });
    FKeyOpen = WasOpen;
    return true;
}

void TRegistry::GetKeyNames(TStrings& Strings) const {
    Strings.Clear();
    if (!FKeyOpen) return;
    // Skips the key's name and the backslash after it.
    const size_t Skip = FCurrentKey.size() + 1;
    for (const std::string& Section : KeyAndBelow(FCurrentKey)) {
        if (Section.size() <= Skip) continue;
        // With the key "Soft", the section "Soft\A\B" gives Skip 5, a backslash at 6 and so the
        // child "A". With no further backslash, the length runs past the end and substr takes the
        // rest.
        const std::string Child = Section.substr(Skip, Section.find('\\', Skip) - Skip);
        bool Seen = false;
        // "Soft\A" and "Soft\A\B" both yield "A", which is listed once, whatever its case.
        for (int I = 0; I < Strings.Count() && !Seen; ++I)
            Seen = SameText(Strings.Get(I), Child);
        if (!Seen) Strings.Add(Child);
    }
}

void TRegistry::GetValueNames(TStrings& Strings) const {
    Strings.Clear();
    if (FKeyOpen) FIni->ReadSection(FCurrentKey, Strings);
}

bool TRegistry::DeleteValue(const std::string& Name) {
    // Also false when no key is open, so Modify is not reached and does not throw; an absent value
    // costs no rewrite of the file.
    if (!ValueExists(Name)) return false;
    Modify([&](TIniFile& Ini) { Ini.DeleteKey(FCurrentKey, Name); });
    return true;
}

std::string TRegistry::ReadString(const std::string& Name) const {
    // A missing value reads as empty text; ValueExists tells the two apart.
    return FKeyOpen ? FIni->ReadString(FCurrentKey, Name, "") : std::string();
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    Modify([&](TIniFile& Ini) { Ini.WriteString(FCurrentKey, Name, Value); });
}

int32_t TRegistry::ReadInteger(const std::string& Name) const {
    int32_t Value = 0;
    // Throws both when the value is missing and when its text is no integer; there is no default.
    if (!ValueExists(Name) || !TryStrToInt(ReadString(Name), Value))
        throw ERegistryException(Format("Invalid data type for '%s'", {Name}));
    return Value;
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) { WriteString(Name, std::to_string(Value)); }

// --- TRegistryIniFile ---

TRegistryIniFile::TRegistryIniFile(const std::string& Key, const std::string& StoreFile)
    : TCustomIniFile(Key),
      FRegistry(StoreFile.empty() ? std::make_unique<TRegistry>() : std::make_unique<TRegistry>(StoreFile)) {}

TRegistryIniFile::~TRegistryIniFile() = default;

// FileName() is the registry key given to the constructor, not a path: key "App" and section
// "View" make "App\View".
std::string TRegistryIniFile::SectionKey(const std::string& Section) const { return FileName() + "\\" + Section; }

std::string TRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                         const std::string& Default) const {
    // Each call opens the key it needs, so FRegistry's open key changes even in const methods. A
    // value stored as empty text is returned as such, not replaced by Default.
    if (!FRegistry->OpenKeyReadOnly(SectionKey(Section)) || !FRegistry->ValueExists(Ident)) return Default;
    return FRegistry->ReadString(Ident);
}

void TRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    // CanCreate makes the open succeed for a new section as well, so the write finds an open key.
    FRegistry->OpenKey(SectionKey(Section), true);
    FRegistry->WriteString(Ident, Value);
}

void TRegistryIniFile::ReadSection(const std::string& Section, TStrings& Strings) const {
    Strings.Clear();
    if (FRegistry->OpenKeyReadOnly(SectionKey(Section))) FRegistry->GetValueNames(Strings);
}

void TRegistryIniFile::ReadSections(TStrings& Strings) const {
    Strings.Clear();
    // Lists only the direct children of the key, each without the key's own name in front.
    if (FRegistry->OpenKeyReadOnly(FileName())) FRegistry->GetKeyNames(Strings);
}

void TRegistryIniFile::ReadSectionValues(const std::string& Section, TStrings& Strings) const {
    TStringList Names;
    ReadSection(Section, Names);
    Strings.Clear();
    // Reads through the key that ReadSection left open. If it could not be opened, Names is empty
    // and the loop does not run.
    for (int I = 0; I < Names.Count(); ++I)
        Strings.Add(Names.Get(I) + "=" + FRegistry->ReadString(Names.Get(I)));
}

// Takes the keys below the section with it, as KeyAndBelow finds them.
void TRegistryIniFile::EraseSection(const std::string& Section) { FRegistry->DeleteKey(SectionKey(Section)); }

void TRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    // Opening read-only serves to skip a missing section without creating it; DeleteValue can
    // still write through the open key.
    if (FRegistry->OpenKeyReadOnly(SectionKey(Section))) FRegistry->DeleteValue(Ident);
}
