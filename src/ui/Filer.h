// Component streaming: TFiler, TReader and TWriter over a TStream.
//
// Stream format (all integers little-endian):
//
//   stream     = signature component
//   signature  = "LVX1" (4 bytes)
//   component  = class-name:str  name:str  property* end  child* end
//   property   = name:str  value          (the name is never empty)
//   child      = component                (its class name is never empty)
//   end        = an empty str (uint32 0)
//   str        = uint32 length, then that many bytes of UTF-8 (length <= remaining bytes)
//   value      = one tag byte followed by its data:
//       0x00 vaNull     nothing; marks the end of a list
//       0x01 vaList     value* vaNull
//       0x02 vaInt32    int32
//       0x03 vaInt64    int64
//       0x04 vaDouble   8-byte IEEE double
//       0x05 vaString   str
//       0x06 vaFalse    nothing
//       0x07 vaTrue     nothing
//       0x08 vaBinary   uint32 length, then that many bytes (length <= remaining bytes)
//       0x09 vaIdent    str (an enumeration or set member written by name)
//
// A property name is written only for properties that have data (the hasData argument of
// DefineProperty). Children are the components the written component owns, each as a full
// component record. The reader creates children through the class registry, with the
// component being read as their owner; a child whose name the owner already holds with the
// same class (a component its constructor made) is read into that component. Every component read stays in the loading state
// (csLoading, csReading) until the whole stream is read, then Loaded is called on each, in
// the order read.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "ui/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum TValueType : uint8_t {
    vaNull = 0, vaList = 1, vaInt32 = 2, vaInt64 = 3, vaDouble = 4,
    vaString = 5, vaFalse = 6, vaTrue = 7, vaBinary = 8, vaIdent = 9,
};

inline constexpr const char* SInvalidStream = "Invalid stream format";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TStreamProc = std::function<void(TStream& Stream)>;

// The common base of TReader and TWriter: the stream and the property definitions a
// persistent object makes in DefineProperties.
class TFiler : public TObject {
public:
    explicit TFiler(TStream& AStream) : FStream(AStream) {}
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    const char* ClassName() const override { return "TFiler"; }

    // A property stored with the reader's and writer's value calls. HasData: whether the
    // writer writes it at all.
    virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // A property stored as a block of bytes: WriteData writes into a stream, ReadData reads
    // the same bytes from a stream that holds only them.
    virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

    TStream& Stream() { return FStream; }
    // The component whose properties are being read or written.
    TComponent* Root() const { return FRoot; }

protected:
    TStream& FStream;
    TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
public:
    using TFiler::TFiler;
    const char* ClassName() const override { return "TWriter"; }

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Writes the signature and Root with everything it owns.
    void WriteRootComponent(TComponent* Root);
    // Writes one component record (class, name, properties, children).
    void WriteComponent(TComponent* Component);
    // Writes the properties of a persistent object followed by the end marker.
    void WriteProperties(TPersistent* Instance);

    void WriteInteger(int32_t Value);
    void WriteInt64(int64_t Value);
    void WriteFloat(double Value);
    void WriteString(const std::string& Value);
    void WriteIdent(const std::string& Value);
    void WriteBoolean(bool Value);
    void WriteListBegin();
    void WriteListEnd();

private:
    void WriteValue(TValueType Value);
    void WriteStr(const std::string& Value);
};

class TReader : public TFiler {
public:
    using TFiler::TFiler;
    const char* ClassName() const override { return "TReader"; }

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Reads a stream written by WriteRootComponent into Root (its class must match), creating
    // the children through the class registry. Raises EReadError / EFilerError / EClassNotFound
    // on a malformed stream; Root keeps the properties read so far.
    void ReadRootComponent(TComponent* Root);
    // Reads properties into Instance up to the end marker. Raises EReadError
    // "Property %s does not exist" for a name that Instance does not define.
    void ReadProperties(TPersistent* Instance);

    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadFloat();
    std::string ReadString();
    std::string ReadIdent();
    bool ReadBoolean();
    void ReadListBegin();
    void ReadListEnd();
    // True when the next value is the end of a list.
    bool EndOfList();
    // The type of the next value, without consuming it.
    TValueType NextValue();
    TValueType ReadValue();

private:
    void ReadComponentData(TComponent* Component, std::vector<TComponent*>& Read);
    TComponent* ReadChild(TComponent* Owner, const std::string& ChildClass, std::vector<TComponent*>& Read);
    void SkipValue();
    void CheckValue(TValueType Expected);
    std::string ReadStr();
    uint32_t ReadLength();

    // Entered by every nested child and list, so a stream cannot recurse without bound.
    class TNesting;
    static constexpr int MaxNesting = 64;

    std::string FPropName;
    bool FPropFound = false;
    int FNesting = 0;
};
