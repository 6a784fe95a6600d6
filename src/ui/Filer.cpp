/*
 * Saves a tree of components to a binary stream and reads it back. After a signature, a component
 * is stored as its class name, its name, its properties and its children, with an empty string
 * closing each of the two lists. Both directions go through the instance's DefineProperties: the
 * writer emits the properties that have data, and the reader calls it once per stored name and
 * lets the matching entry take the value. Loaded runs only after the whole tree has been read.
 */
#include "ui/Filer.h"

#include "ui/ClassRegistry.h"

#include <cstring>
#include <limits>

namespace FilerImpl {

constexpr char Signature[4] = {'L', 'V', 'X', '1'};

// Folds only ASCII letters, so the result does not depend on the locale; other bytes must be
// equal.
bool SameText(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'a' && X <= 'z') X = static_cast<char>(X - 'a' + 'A');
        if (Y >= 'a' && Y <= 'z') Y = static_cast<char>(Y - 'a' + 'A');
        if (X != Y) return false;
    }
    return true;
}

}  // namespace FilerImpl

// ---- TWriter ----

void TWriter::WriteValue(TValueType Value) { WriteUInt8(FStream, Value); }

// Writes a 32-bit length and the bytes, with no type tag. Names and list ends use it as it is;
// WriteString and WriteIdent put a tag before it.
void TWriter::WriteStr(const std::string& Value) {
    if (Value.size() > std::numeric_limits<uint32_t>::max()) throw EWriteError(SWriteError);
    WriteUInt32LE(FStream, static_cast<uint32_t>(Value.size()));
    FStream.WriteBuffer(Value.data(), static_cast<int64_t>(Value.size()));
}

void TWriter::WriteInteger(int32_t Value) {
    WriteValue(vaInt32);
    WriteInt32LE(FStream, Value);
}

void TWriter::WriteInt64(int64_t Value) {
    WriteValue(vaInt64);
    WriteInt64LE(FStream, Value);
}

void TWriter::WriteFloat(double Value) {
    WriteValue(vaDouble);
    uint64_t Bits;
    // The bits are copied into an integer so that the byte order is fixed and the value comes back
    // exactly.
    std::memcpy(&Bits, &Value, sizeof Bits);
    WriteUInt64LE(FStream, Bits);
}

void TWriter::WriteString(const std::string& Value) {
    WriteValue(vaString);
    WriteStr(Value);
}

void TWriter::WriteIdent(const std::string& Value) {
    WriteValue(vaIdent);
    WriteStr(Value);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
    // A property without data is left out of the stream, so reading it back does not touch the
    // value the instance already has.
    if (!HasData || !WriteData) return;
    WriteStr(Name);
    WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
    if (!HasData || !WriteData) return;
    // The data goes to memory first because its length has to precede it in FStream.
    TMemoryStream Data;
    WriteData(Data);
    if (Data.Size() > std::numeric_limits<uint32_t>::max()) throw EWriteError(SWriteError);
    WriteStr(Name);
    WriteValue(vaBinary);
    WriteUInt32LE(FStream, static_cast<uint32_t>(Data.Size()));
    FStream.WriteBuffer(Data.Memory(), Data.Size());
}

void TWriter::WriteProperties(TPersistent* Instance) {
    Instance->DefineProperties(*this);
    WriteStr(std::string());
}

void TWriter::WriteComponent(TComponent* Component) {
    TComponent* SavedRoot = FRoot;
    FRoot = Component;
    // A TPanel named P with no stored properties or children takes 4+6, 4+1, 4 and 4 bytes, 23 in
    // all: two names and two empty strings, each with its 4-byte length.
    WriteStr(Component->ClassName());
    WriteStr(Component->Name());
    WriteProperties(Component);
    for (int I = 0; I < Component->ComponentCount(); ++I) WriteComponent(Component->Components(I));
    WriteStr(std::string());
    FRoot = SavedRoot;
}

void TWriter::WriteRootComponent(TComponent* Root) {
    FStream.WriteBuffer(FilerImpl::Signature, sizeof FilerImpl::Signature);
    WriteComponent(Root);
}

// ---- TReader ----

uint32_t TReader::ReadLength() {
    uint32_t Length = ReadUInt32LE(FStream);
    // Checked before anything is allocated, so a damaged length raises an error instead of asking
    // for up to 4 GB.
    if (static_cast<int64_t>(Length) > FStream.Size() - FStream.Position()) throw EReadError(SInvalidStream);
    return Length;
}

std::string TReader::ReadStr() {
    std::string S(ReadLength(), '\0');
    if (!S.empty()) FStream.ReadBuffer(S.data(), static_cast<int64_t>(S.size()));
    return S;
}

TValueType TReader::ReadValue() {
    uint8_t V = ReadUInt8(FStream);
    if (V > vaIdent) throw EReadError(SInvalidStream);
    return static_cast<TValueType>(V);
}

TValueType TReader::NextValue() {
    TValueType V = ReadValue();
    // Steps back over the tag byte, so the stream must be able to seek.
    FStream.Seek(-1, soFromCurrent);
    return V;
}

void TReader::CheckValue(TValueType Expected) {
    if (ReadValue() != Expected) throw EReadError(SInvalidPropertyValue);
}

int32_t TReader::ReadInteger() {
    int64_t V = ReadInt64();
    // Either stored width is accepted, as long as the number fits 32 bits.
    if (V < std::numeric_limits<int32_t>::min() || V > std::numeric_limits<int32_t>::max())
        throw EReadError(SInvalidPropertyValue);
    return static_cast<int32_t>(V);
}

int64_t TReader::ReadInt64() {
    switch (ReadValue()) {
        case vaInt32: return ReadInt32LE(FStream);
        case vaInt64: return ReadInt64LE(FStream);
        default: throw EReadError(SInvalidPropertyValue);
    }
}

double TReader::ReadFloat() {
    switch (ReadValue()) {
        case vaInt32: return ReadInt32LE(FStream);
        case vaInt64: return static_cast<double>(ReadInt64LE(FStream));
        case vaDouble: {
            uint64_t Bits = ReadUInt64LE(FStream);
            double V;
            std::memcpy(&V, &Bits, sizeof V);
            return V;
        }
        default: throw EReadError(SInvalidPropertyValue);
    }
}

std::string TReader::ReadString() {
    CheckValue(vaString);
    return ReadStr();
}

std::string TReader::ReadIdent() {
    CheckValue(vaIdent);
    return ReadStr();
}

bool TReader::ReadBoolean() {
    switch (ReadValue()) {
        case vaFalse: return false;
        case vaTrue: return true;
        default: throw EReadError(SInvalidPropertyValue);
    }
}

void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }
bool TReader::EndOfList() { return NextValue() == vaNull; }

// Counts the depth of nested values and components while it lives, so nesting beyond MaxNesting
// raises an error rather than using up the stack. The check comes before the increment: if the
// constructor throws, the destructor does not run and the count is still right.
class TReader::TNesting {
public:
    explicit TNesting(TReader& Reader) : FReader(Reader) {
        if (FReader.FNesting >= MaxNesting) throw EReadError(SInvalidStream);
        ++FReader.FNesting;
    }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    ~TNesting() { --FReader.FNesting; }

private:
    TReader& FReader;
};

void TReader::SkipValue() {
    TNesting Nesting(*this);
    switch (ReadValue()) {
        case vaNull:
        case vaFalse:
        case vaTrue: break;
        case vaList:
            while (!EndOfList()) SkipValue();
            ReadListEnd();
            break;
        case vaInt32: FStream.Seek(4, soFromCurrent); break;
        case vaInt64:
        case vaDouble: FStream.Seek(8, soFromCurrent); break;
        case vaString:
        case vaIdent:
        // ReadLength moves past the length itself first, so the seek covers just the bytes.
        case vaBinary: FStream.Seek(ReadLength(), soFromCurrent); break;
    }
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    // DefineProperties offers the instance's properties in turn; the first whose name matches the
    // one in the stream reads the value, the others return here.
    if (FPropFound || !FilerImpl::SameText(Name, FPropName)) return;
    FPropFound = true;
    if (ReadData)
        ReadData(*this);
    else
        SkipValue();
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
    if (FPropFound || !FilerImpl::SameText(Name, FPropName)) return;
    FPropFound = true;
    CheckValue(vaBinary);
    uint32_t Length = ReadLength();
    // The whole block is taken from the stream before ReadData runs, so a handler that reads only
    // part of it cannot put the following properties out of step.
    TMemoryStream Data;
    Data.SetSize(Length);
    if (Length) FStream.ReadBuffer(Data.Memory(), Length);
    if (ReadData) ReadData(Data);
}

// Calls DefineProperties once for each stored property, so the order in the stream is free, but
// DefineProperties has to bear repeated calls. A name that no entry claims raises an error.
void TReader::ReadProperties(TPersistent* Instance) {
    for (;;) {
        std::string PropName = ReadStr();
        if (PropName.empty()) break;
        FPropName = PropName;
        FPropFound = false;
        Instance->DefineProperties(*this);
        if (!FPropFound) throw EReadError(SUnknownProperty, {PropName});
    }
    FPropName.clear();
}

TComponent* TReader::ReadChild(TComponent* Owner, const std::string& ChildClass, std::vector<TComponent*>& Read) {
    TNesting Nesting(*this);
    std::string ChildName = ReadStr();
    TComponent* Child = Owner->FindComponent(ChildName);
    // A component the owner already has under this name is filled in place if its class matches;
    // otherwise a new one is made.
    if (!Child || !FilerImpl::SameText(Child->ClassName(), ChildClass)) {
        TPersistentClass Class = FindClass(ChildClass);
        TPersistent* Made = Class.Create(Owner);
        Child = dynamic_cast<TComponent*>(Made);
        if (!Child) {
            delete Made;
            throw EReadError(SInvalidStream);
        }
        Child->SetName(ChildName);
    }
    ReadComponentData(Child, Read);
    return Child;
}

void TReader::ReadComponentData(TComponent* Component, std::vector<TComponent*>& Read) {
    Component->FComponentState |= csLoading | csReading;
    // Listed before its properties are read, so that a failure further down still gets its flags
    // cleared.
    Read.push_back(Component);
    TComponent* SavedRoot = FRoot;
    FRoot = Component;
    ReadProperties(Component);
    for (;;) {
        std::string ChildClass = ReadStr();
        if (ChildClass.empty()) break;
        ReadChild(Component, ChildClass, Read);
    }
    FRoot = SavedRoot;
}

void TReader::ReadRootComponent(TComponent* Root) {
    char Sig[sizeof FilerImpl::Signature];
    FStream.ReadBuffer(Sig, sizeof Sig);
    if (std::memcmp(Sig, FilerImpl::Signature, sizeof Sig) != 0) throw EReadError(SInvalidStream);
    if (!FilerImpl::SameText(ReadStr(), Root->ClassName())) throw EReadError(SInvalidStream);
    std::vector<TComponent*> Read;
    auto EndReading = [&Read] {
        for (TComponent* C : Read) C->FComponentState &= static_cast<uint16_t>(~csReading);
    };
    try {
        std::string RootName = ReadStr();
        Root->SetName(RootName);
        ReadComponentData(Root, Read);
    } catch (...) {
        EndReading();
        // Loaded is not called after a failure, so csLoading is cleared here as well before the
        // error goes on.
        for (TComponent* C : Read) C->FComponentState &= static_cast<uint16_t>(~csLoading);
        throw;
    }
    EndReading();
    // Parents come before their children, and csReading is already cleared for the whole tree;
    // csLoading is not cleared by this method on success.
    for (TComponent* C : Read) C->Loaded();
}
