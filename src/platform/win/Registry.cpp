// The settings store over an INI file; see Registry.h.
#include "platform/win/Registry.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace RegistryImpl {
int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}
} // namespace RegistryImpl

std::string TRegistry::DefaultFileName() {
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

TRegistry::TRegistry(const std::string& FileName) : FIni(std::make_unique<TIniFile>(FileName)) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    CloseKey();
    if (!FIni->SectionExists(Key)) return false;
    FCurrentKey = Key;
    FKeyOpen = true;
    return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    CloseKey();
    if (!CanCreate && !FIni->SectionExists(Key)) return false;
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
    return ReadBytes(Name, Bytes) ? static_cast<int>(Bytes.size()) : -1;
}

int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int Size) const {
    std::vector<uint8_t> Bytes;
    if (Size <= 0 || !ReadBytes(Name, Bytes)) return 0;
    const int N = std::min(Size, static_cast<int>(Bytes.size()));
    if (N > 0) std::memcpy(Buffer, Bytes.data(), static_cast<size_t>(N));
    return N;
}

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int Size) {
    if (!FKeyOpen) throw Exception("No registry key is open");
    static const char Digits[] = "0123456789ABCDEF";
    std::string Hex;
    const auto* P = static_cast<const uint8_t*>(Buffer);
    for (int I = 0; I < Size; ++I) {
        Hex += Digits[P[I] >> 4];
        Hex += Digits[P[I] & 15];
    }
    FIni->WriteString(FCurrentKey, Name, Hex);
    const std::string Dir = ExtractFileDir(FIni->FileName());
    if (!Dir.empty()) ForceDirectories(Dir);
    FIni->UpdateFile();
}
