// Feeds arbitrary bytes to the component stream reader: a root with a property of every kind,
// a property read by skipping its value, and children made through the class registry. Every
// malformed stream ends in a stream or class error, never a crash or unbounded recursion.
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "ui/ClassRegistry.h"
#include "ui/Filer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FormStreamFuzz {

class TFuzzComponent : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TFuzzComponent"; }

protected:
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineProperty("Number", [this](TReader& R) { Number = R.ReadInteger(); }, nullptr, false);
        Filer.DefineProperty("Big", [this](TReader& R) { Big = R.ReadInt64(); }, nullptr, false);
        Filer.DefineProperty("Ratio", [this](TReader& R) { Ratio = R.ReadFloat(); }, nullptr, false);
        Filer.DefineProperty("Label", [this](TReader& R) { Label = R.ReadString(); }, nullptr, false);
        Filer.DefineProperty("Mode", [this](TReader& R) { Label = R.ReadIdent(); }, nullptr, false);
        Filer.DefineProperty("Flag", [this](TReader& R) { Flag = R.ReadBoolean(); }, nullptr, false);
        Filer.DefineProperty(
            "Items",
            [this](TReader& R) {
                R.ReadListBegin();
                while (!R.EndOfList()) Items.push_back(R.ReadInteger());
                R.ReadListEnd();
            },
            nullptr, false);
        Filer.DefineProperty("Legacy", nullptr, nullptr, false);
        Filer.DefineBinaryProperty("Blob", [this](TStream& S) { Blob = static_cast<size_t>(S.Size()); }, nullptr, false);
    }

private:
    int32_t Number = 0;
    int64_t Big = 0;
    double Ratio = 0;
    std::string Label;
    bool Flag = false;
    std::vector<int32_t> Items;
    size_t Blob = 0;
};

struct TRegister {
    TRegister() { RegisterClass<TFuzzComponent>("TFuzzComponent"); }
} Register;

}  // namespace FormStreamFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TMemoryStream S;
    if (Size) S.WriteBuffer(Data, static_cast<int64_t>(Size));
    S.SetPosition(0);
    FormStreamFuzz::TFuzzComponent Root(nullptr);
    try {
        TReader(S).ReadRootComponent(&Root);
    } catch (const Exception&) {
    }
    return 0;
}
