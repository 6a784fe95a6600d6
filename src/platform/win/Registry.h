// TRegistry: the per-user settings store the program reads the way it would read the current
// user's registry. Keys are sections and values are entries of one INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/lumivex/registry.ini, else ~/.config/lumivex/...);
// key paths are absolute, their parts joined by "\", and found without regard to case. Strings
// are kept as they are, integers as decimal text and binary values as hexadecimal text. Every
// write reads the file again, changes it and saves it atomically, so two stores on one file
// never undo each other's writes.
//
// TRegistryIniFile: the INI interface over the store: the sections are sub-keys of its key
// and the entries are their values.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/IniFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStrings;

LUMIVEX_EXCEPTION(ERegistryException, Exception);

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
    // The open key, empty when none is open.
    const std::string& CurrentPath() const { return FCurrentKey; }
    // Whether Key or a key below it holds anything.
    bool KeyExists(const std::string& Key) const;
    // Deletes Key with its values and every key below it; false when there was nothing.
    bool DeleteKey(const std::string& Key);
    // The names of the keys right below the open key, and of its values.
    void GetKeyNames(TStrings& Strings) const;
    void GetValueNames(TStrings& Strings) const;
    bool ValueExists(const std::string& Name) const;
    bool DeleteValue(const std::string& Name);
    // A string value; empty when it is missing.
    std::string ReadString(const std::string& Name) const;
    void WriteString(const std::string& Name, const std::string& Value);
    // An integer value; raises ERegistryException when it is missing or not an integer.
    int32_t ReadInteger(const std::string& Name) const;
    void WriteInteger(const std::string& Name, int32_t Value);
    // The size in bytes of a binary value, -1 when it is missing or not binary.
    int GetDataSize(const std::string& Name) const;
    // Reads at most Size bytes of a binary value into Buffer; the number of bytes read (0 when
    // the value is missing or not binary).
    int ReadBinaryData(const std::string& Name, void* Buffer, int Size) const;
    // Writes a binary value into the open key and saves the store (atomically).
    void WriteBinaryData(const std::string& Name, const void* Buffer, int Size);

private:
    bool ReadBytes(const std::string& Name, std::vector<uint8_t>& Bytes) const;
    // Reads the file again, runs Change on it and saves it.
    void Modify(const std::function<void(TIniFile&)>& Change);
    // The store's sections that are Key or lie below it.
    std::vector<std::string> KeyAndBelow(const std::string& Key) const;
    std::string FFileName;
    std::unique_ptr<TIniFile> FIni;
    std::string FCurrentKey;
    bool FKeyOpen = false;
};

class TRegistryIniFile : public TCustomIniFile {
public:
    // The sections below Key of the user's store, or of the store in StoreFile when given.
    explicit TRegistryIniFile(const std::string& Key, const std::string& StoreFile = "");
    ~TRegistryIniFile() override;
    const char* ClassName() const override { return "TRegistryIniFile"; }

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void ReadSection(const std::string& Section, TStrings& Strings) const override;
    void ReadSections(TStrings& Strings) const override;
    void ReadSectionValues(const std::string& Section, TStrings& Strings) const override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    // Every write is saved at once; nothing is left to write.
    void UpdateFile() override {}

private:
    std::string SectionKey(const std::string& Section) const;
    std::unique_ptr<TRegistry> FRegistry;
};
