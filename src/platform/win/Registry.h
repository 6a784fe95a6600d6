// TRegistry: the per-user settings store the program reads the way it would read the current
// user's registry. Keys are sections and values are entries of one INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/lumivex/registry.ini, else ~/.config/lumivex/...);
// binary values are kept as hexadecimal text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIniFile;

class TRegistry {
public:
    // The store of the user's configuration folder.
    TRegistry();
    // The store in FileName (tests, other profiles).
    explicit TRegistry(const std::string& FileName);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // The file of the user's store.
    static std::string DefaultFileName();

    // Opens Key for reading; false when it does not exist (nothing is created).
    bool OpenKeyReadOnly(const std::string& Key);
    // Opens Key for reading and writing, creating it when asked.
    bool OpenKey(const std::string& Key, bool CanCreate);
    void CloseKey();
    bool ValueExists(const std::string& Name) const;
    // The size in bytes of a binary value, -1 when it is missing or not binary.
    int GetDataSize(const std::string& Name) const;
    // Reads at most Size bytes of a binary value into Buffer; the number of bytes read (0 when
    // the value is missing or not binary).
    int ReadBinaryData(const std::string& Name, void* Buffer, int Size) const;
    // Writes a binary value into the open key and saves the store (atomically).
    void WriteBinaryData(const std::string& Name, const void* Buffer, int Size);

private:
    bool ReadBytes(const std::string& Name, std::vector<uint8_t>& Bytes) const;
    std::unique_ptr<TIniFile> FIni;
    std::string FCurrentKey;
    bool FKeyOpen = false;
};
