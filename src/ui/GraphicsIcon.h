// TIcon: an icon or cursor file (.ico, .cur) with all its images; draws the image that fits
// the requested size best, with its mask or alpha.
#pragma once

#include "platform/win/IcoFormat.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsGraphic.h"

#include <cstdint>

class TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;
    const char* ClassName() const override { return "TIcon"; }

    // Copies a TIcon; nullptr empties the icon.
    void Assign(TPersistent* Source) override;

    bool Empty() const override { return FData.Entries.empty() && FHandle == 0; }
    // The size of the image drawn (the entry nearest to the requested size, 32×32 by default).
    int32_t Width() override;
    int32_t Height() override;
    // Picks the entry nearest to this size.
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    void SetSize(int32_t AWidth, int32_t AHeight) override;
    bool Transparent() const override { return true; }

    // The HICON of the chosen entry, made on demand and owned by the icon.
    HICON Handle();
    // Adopts Value: the icon owns it from now on (saving writes it as one 32-bit image).
    void SetHandle(HICON Value);
    HICON ReleaseHandle();

    // The file's images as read (empty for an icon made from a handle).
    const TIconFile& Data() const { return FData; }
    // Index in Data().Entries of the image drawn, or -1.
    int32_t CurrentEntry() const;

    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

private:
    void FreeHandle();

    TIconFile FData;
    HICON FHandle = 0;
    int32_t FRequestedWidth = 32;
    int32_t FRequestedHeight = 32;
};
