/*
 * Checks that a component tree written to a stream reads back the same, and that damaged or
 * endlessly nested streams end in an error. DefineProperties serves both directions: the writer
 * calls each property's write function and the reader finds its read function by name. Children
 * are created from their registered class name, so registration has to happen before a stream is
 * read. The later tests put streams together byte by byte, and their helpers must follow the
 * layout the reader expects: class name, component name, properties, then children, with an empty
 * string closing each of the last two.
 */
#include "ui/Classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A component with one property of each kind the filer supports, and a block of bytes.
class TStreamed : public TComponent {
public:
    using TComponent::TComponent;
    // Must be the same text as in the RegisterClass call: this name goes into the stream, and the
    // reader looks the class up by it.
    const char* ClassName() const override { return "TStreamed"; }

    // Zero or empty is the starting value of each property and also means "no data" in
    // DefineProperties, so a value left out of the stream is right in a newly made object.
    int32_t Number = 0;
    int64_t Big = 0;
    double Ratio = 0;
    std::string Label;
    bool Flag = false;
    std::string Mode;
    std::vector<int32_t> Items;
    std::string Blob;
    int LoadedCalls = 0;
    // Noted while a property is being read, because the csReading state is gone again by the time
    // ReadRootComponent returns.
    bool ReadingSeen = false;

protected:
    // The last argument of each definition says whether there is anything to write. A Number of 0,
    // for instance, leaves no record in the stream.
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineProperty(
            "Number",
            [this](TReader& R) {
                Number = R.ReadInteger();
                ReadingSeen = HasState(csReading);
            },
            [this](TWriter& W) { W.WriteInteger(Number); }, Number != 0);
        Filer.DefineProperty(
            "Big", [this](TReader& R) { Big = R.ReadInt64(); }, [this](TWriter& W) { W.WriteInt64(Big); },
            Big != 0);
        Filer.DefineProperty(
            "Ratio", [this](TReader& R) { Ratio = R.ReadFloat(); },
            [this](TWriter& W) { W.WriteFloat(Ratio); }, Ratio != 0);
        Filer.DefineProperty(
            "Label", [this](TReader& R) { Label = R.ReadString(); },
            [this](TWriter& W) { W.WriteString(Label); }, !Label.empty());
        Filer.DefineProperty(
            "Flag", [this](TReader& R) { Flag = R.ReadBoolean(); },
            [this](TWriter& W) { W.WriteBoolean(Flag); }, Flag);
        Filer.DefineProperty(
            "Mode", [this](TReader& R) { Mode = R.ReadIdent(); }, [this](TWriter& W) { W.WriteIdent(Mode); },
            !Mode.empty());
        Filer.DefineProperty(
            "Items",
            [this](TReader& R) {
                // No count is stored, so reading goes on until the end mark. ReadListEnd then
                // consumes that mark; otherwise the next property would begin one value too early.
                // Values are appended, which relies on Items being empty beforehand.
                R.ReadListBegin();
                while (!R.EndOfList())
                    Items.push_back(R.ReadInteger());
                R.ReadListEnd();
            },
            [this](TWriter& W) {
                W.WriteListBegin();
                for (int32_t I : Items)
                    W.WriteInteger(I);
                W.WriteListEnd();
            },
            !Items.empty());
        Filer.DefineBinaryProperty(
            "Blob",
            [this](TStream& S) {
                // The string gets its full size first, since ReadBuffer writes straight into its
                // storage.
                Blob.resize(static_cast<size_t>(S.Size()));
                S.ReadBuffer(Blob.data(), S.Size());
            },
            [this](TStream& S) { S.WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
            !Blob.empty());
        // An old property nobody reads any more: its value is skipped.
        Filer.DefineProperty("Legacy", nullptr, nullptr, false);
    }
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCalls;
    }
};

// The constructor of this global object runs before main, so the class is known before the first
// test starts.
struct RegisterStreamed {
    RegisterStreamed() { RegisterClass<TStreamed>("TStreamed"); }
} GRegisterStreamed;

} // namespace

TEST(Streaming, ComponentWrittenAndReadBack) {
    TStreamed Src(nullptr);
    Src.SetName("Root");
    Src.Number = -42;
    // Needs more than 32 bits, so a path that cut the value to an int32_t would lose it.
    Src.Big = 1LL << 40;
    Src.Ratio = 2.5;
    // The literal is split because "e" is a hexadecimal digit and would otherwise be taken as part
    // of the \x9f escape.
    Src.Label = "Gr\xc3\xbc\xc3\x9f"
                "e";
    Src.Flag = true;
    Src.Mode = "psDash";
    Src.Items = {1, 2, 3};
    // The length is given because the first byte is zero, where a plain C string would already
    // end.
    Src.Blob = std::string("\x00\x01\xff", 3);
    auto* Child = new TStreamed(&Src);
    Child->SetName("Child1");
    Child->Label = "inner";

    TMemoryStream Stream;
    TWriter(Stream).WriteRootComponent(&Src);
    // Writing leaves the position at the end of the stream, so it must go back to the start before
    // reading.
    Stream.SetPosition(0);

    TStreamed Dst(nullptr);
    TReader(Stream).ReadRootComponent(&Dst);
    EXPECT_EQ(Dst.Name(), "Root");
    EXPECT_EQ(Dst.Number, -42);
    EXPECT_EQ(Dst.Big, 1LL << 40);
    EXPECT_EQ(Dst.Ratio, 2.5);
    EXPECT_EQ(Dst.Label, Src.Label);
    EXPECT_TRUE(Dst.Flag);
    EXPECT_EQ(Dst.Mode, "psDash");
    EXPECT_EQ(Dst.Items, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Dst.Blob, Src.Blob);
    EXPECT_TRUE(Dst.ReadingSeen);
    EXPECT_FALSE(Dst.HasState(csReading));
    EXPECT_FALSE(Dst.HasState(csLoading));
    EXPECT_EQ(Dst.LoadedCalls, 1);
    ASSERT_EQ(Dst.ComponentCount(), 1);
    // Dst had no children of its own, so this one was made by the reader from the registered class
    // name.
    auto* ReadChild = dynamic_cast<TStreamed*>(Dst.Components(0));
    ASSERT_NE(ReadChild, nullptr);
    EXPECT_EQ(ReadChild->Name(), "Child1");
    EXPECT_EQ(ReadChild->Label, "inner");
    EXPECT_EQ(ReadChild->LoadedCalls, 1);
    // Properties without data are not written: the stream reads back to the same bytes.
    TMemoryStream Again;
    TWriter(Again).WriteRootComponent(&Dst);
    ASSERT_EQ(Again.Size(), Stream.Size());
    EXPECT_EQ(std::memcmp(Again.Memory(), Stream.Memory(), static_cast<size_t>(Stream.Size())), 0);
}

TEST(Streaming, ExistingChildIsReadIntoNotDuplicated) {
    TStreamed Src(nullptr);
    (new TStreamed(&Src))->SetName("Part");
    static_cast<TStreamed*>(Src.Components(0))->Number = 7;
    TMemoryStream Stream;
    TWriter(Stream).WriteRootComponent(&Src);
    Stream.SetPosition(0);

    TStreamed Dst(nullptr);
    // The child exists under the same name before reading. The value must arrive through this old
    // pointer and the count must stay at 1, which shows that the reader matched it by name.
    auto* Made = new TStreamed(&Dst);
    Made->SetName("Part");
    TReader(Stream).ReadRootComponent(&Dst);
    EXPECT_EQ(Dst.ComponentCount(), 1);
    EXPECT_EQ(Made->Number, 7);
}

TEST(Streaming, MalformedStreamsAreRejected) {
    TStreamed Src(nullptr);
    Src.Label = "text";
    Src.Blob = "bytes";
    TMemoryStream Good;
    TWriter(Good).WriteRootComponent(&Src);
    const std::string Bytes(static_cast<const char*>(Good.Memory()), static_cast<size_t>(Good.Size()));

    // Each call takes a new stream and a new root, so nothing a failed read leaves behind reaches
    // the next case.
    auto Read = [](const std::string& Data) {
        TStringStream S(Data);
        TStreamed Dst(nullptr);
        TReader(S).ReadRootComponent(&Dst);
    };
    // Every truncation fails with a stream error, never reads past the end.
    for (size_t Len = 0; Len < Bytes.size(); ++Len)
        EXPECT_THROW(Read(Bytes.substr(0, Len)), EStreamError) << Len;
    // A wrong signature, a huge string length, an unknown property.
    std::string BadSig = Bytes;
    BadSig[0] = 'X';
    EXPECT_THROW(Read(BadSig), EReadError);
    std::string HugeLen = Bytes;
    // Bytes 4 to 7 hold the length of the class name, lowest byte first. 9 is stored as 09 00 00
    // 00 and becomes FF 00 00 7F, which is 2130706687. It is still positive as a signed number, so
    // a test for negative lengths alone would let it through.
    HugeLen[4] = '\xff';
    HugeLen[7] = '\x7f';
    EXPECT_THROW(Read(HugeLen), EReadError);
    // The class name must match the root.
    TComponent Other(nullptr);
    TStringStream S(Bytes);
    EXPECT_THROW(TReader(S).ReadRootComponent(&Other), EReadError);
    try {
        std::string Unknown = Bytes;
        // The first match is the property's name, as the value stored in it is "text". The
        // replacement has the same length, so the length in front of it stays right and only the
        // name is unknown.
        const size_t At = Unknown.find("Label");
        Unknown.replace(At, 5, "Lobel");
        Read(Unknown);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_STREQ(E.what(), "Property Lobel does not exist");
    }
}

namespace {

// Four length bytes, lowest first, then the text: "Root" gives 04 00 00 00 and its letters. An
// empty string is four zero bytes, which the helpers below use as an end mark.
void PutStr(std::string& Out, const std::string& Value) {
    for (int I = 0; I < 4; ++I) Out += static_cast<char>((Value.size() >> (8 * I)) & 0xFF);
    Out += Value;
}

// A root TStreamed stream: Properties are the bytes of its property records.
std::string RootStream(const std::string& Properties, const std::string& Children) {
    std::string Out = "LVX1";
    PutStr(Out, "TStreamed");
    PutStr(Out, "Root");
    Out += Properties;
    // An empty property name ends the properties; the empty class name written last ends the
    // children.
    PutStr(Out, "");
    Out += Children;
    PutStr(Out, "");
    return Out;
}

// Depth children, each inside the one before.
std::string NestedChildren(int Depth) {
    // The first loop opens every child without closing it, so each one lands in the child list of
    // the one before. The second loop adds the end mark of each of those lists, from the innermost
    // outwards.
    std::string Out;
    for (int I = 0; I < Depth; ++I) {
        PutStr(Out, "TStreamed");
        PutStr(Out, "C");
        PutStr(Out, "");
    }
    for (int I = 0; I < Depth; ++I) PutStr(Out, "");
    return Out;
}

// The skipped property holding Depth lists, each inside the one before.
std::string NestedLists(int Depth) {
    std::string Out;
    PutStr(Out, "Legacy");
    // One byte opens a list and one closes it, so a depth of 2 gives two vaList bytes followed by
    // two vaNull bytes, the inner list being empty.
    Out += std::string(static_cast<size_t>(Depth), static_cast<char>(vaList));
    Out += std::string(static_cast<size_t>(Depth), static_cast<char>(vaNull));
    return Out;
}

// Follows only the first child at each level, which is enough for chains with one child per level:
// no children give 0, and a child within a child gives 2.
int Nesting(TComponent& C) { return C.ComponentCount() == 0 ? 0 : 1 + Nesting(*C.Components(0)); }

} // namespace

TEST(Streaming, NestingIsBoundedNotRecursedWithoutLimit) {
    struct TCase {
        const char* Name;
        std::string Stream;
        bool Ok;
        int Children;
    };
    // A depth of 20 must load and 200000 must be refused. A reader that called itself for each
    // level without a limit would run out of stack on the latter.
    const TCase Cases[] = {
        {"children of a real form", RootStream("", NestedChildren(20)), true, 20},
        {"lists of a real form", RootStream(NestedLists(20), ""), true, 0},
        {"children nested without end", RootStream("", NestedChildren(200000)), false, 0},
        {"lists nested without end", RootStream(NestedLists(200000), ""), false, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStringStream S(C.Stream);
        TStreamed Dst(nullptr);
        if (C.Ok) {
            TReader(S).ReadRootComponent(&Dst);
            // Ending exactly at the end of the stream shows that skipping the nested lists
            // consumed all their bytes and no more.
            EXPECT_EQ(S.Position(), S.Size());
            EXPECT_EQ(Nesting(Dst), C.Children);
        } else {
            EXPECT_THROW(TReader(S).ReadRootComponent(&Dst), EReadError);
        }
    }
}
