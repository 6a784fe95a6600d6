/*
 * Supplies the shared behaviour of pictures on top of the pure virtual stream, size and drawing
 * methods. File access and the "Data" property both end in LoadFromStream and SaveToStream, and
 * changes are reported through Changed.
 */
#include "ui/GraphicsGraphic.h"

#include "rtl/Streams.h"
#include "ui/Filer.h"

void TGraphic::SetSize(int32_t AWidth, int32_t AHeight) {
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed();
}

// Setting true notifies even if the graphic is already modified; setting false clears the flag
// silently.
void TGraphic::SetModified(bool Value) {
    if (Value)
        Changed();
    else
        FModified = false;
}

void TGraphic::Changed() {
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& FileName) {
    TFileStream Stream(FileName);
    LoadFromStream(Stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
    // The picture is built in memory first, so a SaveToStream that throws leaves the existing file
    // untouched.
    TMemoryStream Stream;
    SaveToStream(Stream);
    Stream.SaveToFile(FileName);
}

void TGraphic::DefineProperties(TFiler& Filer) {
    TPersistent::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "Data", [this](TStream& Stream) { ReadData(Stream); }, [this](TStream& Stream) { WriteData(Stream); },
        !Empty());
}

void TGraphic::ReadData(TStream& Stream) { LoadFromStream(Stream); }

void TGraphic::WriteData(TStream& Stream) { SaveToStream(Stream); }
