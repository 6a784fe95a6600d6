// INI stores: TCustomIniFile, the section/key/value interface with typed reads and writes,
// and TIniFile over a "[Section]" / "Key=Value" text file. Sections and keys are found
// without regard to ASCII case.
#pragma once

#include "rtl/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class TStrings;

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;
    const char* ClassName() const override { return "TCustomIniFile"; }
    const std::string& FileName() const { return FFileName; }

    virtual std::string ReadString(const std::string& Section, const std::string& Ident,
                                   const std::string& Default) const = 0;
    virtual void WriteString(const std::string& Section, const std::string& Ident,
                             const std::string& Value) = 0;
    // The keys of Section, in file order, into Strings (cleared first).
    virtual void ReadSection(const std::string& Section, TStrings& Strings) const = 0;
    // The section names, in file order.
    virtual void ReadSections(TStrings& Strings) const = 0;
    // "Key=Value" for every key of Section.
    virtual void ReadSectionValues(const std::string& Section, TStrings& Strings) const = 0;
    virtual void EraseSection(const std::string& Section) = 0;
    virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool SectionExists(const std::string& Section) const;
    virtual bool ValueExists(const std::string& Section, const std::string& Ident) const;

    // Decimal or "0x"/"$" hexadecimal; Default when missing or not a number.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    // "0" is false, any other number true; Default when missing or not a number.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    // Written as "1" or "0".
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    // A real with "." as decimal point; Default when missing or not a number.
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;
    // Written in the shortest form that reads back to the same value.
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

protected:
    void SetFileName(std::string Value) { FFileName = std::move(Value); }

private:
    std::string FFileName;
};

struct TIniFileData;

// The file is read once when the object is made (a missing file is an empty store; one that
// cannot be read raises EFOpenError). Writes are kept in memory; UpdateFile (and the
// destructor, when something changed) writes the file atomically with CR LF line ends,
// keeping the order of its lines, its comments and blank lines. Names and values are read
// with surrounding blanks removed; a line break inside a written name or value becomes a blank.
// UpdateFile raises EInOutError when the file cannot be written; the destructor cannot report
// and drops that error.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const std::string& AFileName);
    ~TIniFile() override;
    const char* ClassName() const override { return "TIniFile"; }

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const override;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
    void ReadSection(const std::string& Section, TStrings& Strings) const override;
    void ReadSections(TStrings& Strings) const override;
    void ReadSectionValues(const std::string& Section, TStrings& Strings) const override;
    void EraseSection(const std::string& Section) override;
    void DeleteKey(const std::string& Section, const std::string& Ident) override;
    void UpdateFile() override;

protected:
    // Empties the store (the file is not touched).
    void ClearData();
    // Reads the file again, dropping what was not written.
    void LoadData();
    // Forgets that something changed (nothing is written when the object goes).
    void DiscardChanges();

private:
    std::unique_ptr<TIniFileData> FData;
};

// An INI store kept in memory: read once when made, written only by UpdateFile (changes not
// written are dropped when the object goes).
class TMemIniFile : public TIniFile {
public:
    explicit TMemIniFile(const std::string& AFileName) : TIniFile(AFileName) {}
    ~TMemIniFile() override;
    const char* ClassName() const override { return "TMemIniFile"; }

    // Empties the store.
    void Clear();
    // Works on AFileName from now on; with Reload its contents replace those in memory.
    void Rename(const std::string& AFileName, bool Reload);
};
