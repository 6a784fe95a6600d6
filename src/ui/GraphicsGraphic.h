// TGraphic: the common ground of pictures (bitmaps, icons): size, drawing on a canvas,
// loading and saving through streams and files, and change notification.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Exceptions.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <string>

class TCanvas;
class TStream;

// A picture that cannot be read, or a file type no graphic class handles.
LUMIVEX_EXCEPTION(EInvalidGraphic, Exception);
// An operation a graphic cannot do with its present size or contents.
LUMIVEX_EXCEPTION(EInvalidGraphicOperation, Exception);

class TGraphic : public TPersistent {
public:
    const char* ClassName() const override { return "TGraphic"; }

    virtual bool Empty() const = 0;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual void SetWidth(int32_t Value) = 0;
    virtual void SetHeight(int32_t Value) = 0;
    virtual void SetSize(int32_t AWidth, int32_t AHeight);
    // Whether drawing leaves parts of the destination showing through.
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    virtual HPALETTE Palette() { return 0; }
    virtual void SetPalette(HPALETTE) {}
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // Draws the graphic stretched into Rect.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

    // Reads the graphic from Stream's position / writes it at Stream's position.
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    virtual void LoadFromFile(const std::string& FileName);
    // Replaces the file atomically.
    virtual void SaveToFile(const std::string& FileName);

    TNotifyEvent OnChange;

protected:
    TGraphic() = default;
    virtual void Changed();
    // Component streams store a graphic as the binary property "Data" (when not empty).
    void DefineProperties(TFiler& Filer) override;
    // The bytes of "Data": by default the graphic's file form.
    virtual void ReadData(TStream& Stream);
    virtual void WriteData(TStream& Stream);

private:
    bool FTransparent = false;
    bool FModified = false;
};
