// The custom-draw object: a copy of the control font and a brush in the DC's current colours,
// whose changes the tree and list variants turn into the notification result.
#include "shell/UNavTreeList.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsObjects.h"

// Prepare comes first because CreateBrush and CreateFont read the device context through the
// record it stores. FControlFont must also be set before CreateFont, which copies it.
TNavCustomDraw::TNavCustomDraw(void* ADrawInfo, TFont* AControlFont, LRESULT* AResult) {
    Prepare(ADrawInfo, AResult);
    FControlFont = AControlFont;
    CreateBrush();
    CreateFont();
}

TNavCustomDraw::~TNavCustomDraw() = default;

// Leaves Font and Brush null: a caller that reuses the object has to run CreateBrush and
// CreateFont again before a handler sees it.
void TNavCustomDraw::Prepare(void* ADrawInfo, LRESULT* AResult) {
    FDrawInfo = ADrawInfo;
    FResult = AResult;
    FKeepResult = false;
    FFont.reset();
    FBrush.reset();
}

void TNavCustomDraw::CreateFont() {
    FFont = std::make_unique<TFont>();
    if (FControlFont) FFont->Assign(FControlFont);
    // Set after Assign, so that the device context's text colour wins over the control font's own
    // colour.
    FFont->SetColor(static_cast<TColor>(GetTextColor(Record().hdc)));
    FFontChanged = false;
    // Hooked up last, so the setup above does not count as a handler's change.
    FFont->OnChange = [this](TObject*) { FFontChanged = true; };
}

void TNavCustomDraw::CreateBrush() {
    FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(static_cast<TColor>(GetBkColor(Record().hdc)));
    FBrush->SetStyle(bsSolid);
    FBrushChanged = false;
    FBrush->OnChange = [this](TObject*) { FBrushChanged = true; };
}

TNavCustomDrawStage TNavCustomDraw::DrawStage() const {
    // Compares whole stage values, so a stage with the sub-item bit added comes out as cdsOther.
    switch (Record().dwDrawStage) {
    case CDDS_PREPAINT: return cdsPrePaint;
    case CDDS_POSTPAINT: return cdsPostPaint;
    case CDDS_ITEMPREPAINT: return cdsItemPrePaint;
    case CDDS_ITEMPOSTPAINT: return cdsItemPostPaint;
    default: return cdsOther;
    }
}

void TNavCustomDraw::ApplyItemChanges(COLORREF& TextColor, COLORREF& TextBkColor) {
    if (FFontChanged && FFont) {
        const HFONT F = FFont->Handle();
        // The selected handle belongs to FFont. The control keeps this object until its next
        // custom-draw notification, so the font still exists while the item is drawn.
        if (GetCurrentObject(Record().hdc, OBJ_FONT) != F) {
            SelectObject(Record().hdc, F);
            *FResult |= CDRF_NEWFONT;
        }
        TextColor = ColorToRGB(FFont->Color());
    }
    if (FBrushChanged && FBrush) TextBkColor = ColorToRGB(FBrush->Color());
}

void TNavTvCustomDraw::UpdateResult() {
    LRESULT& R = *Result();
    // With KeepResult set, the value a handler stored stays as the base, and SkipDefault adds no
    // flag to it.
    if (!KeepResult()) R = CDRF_DODEFAULT;
    switch (DrawStage()) {
    case cdsPrePaint:
        if (!KeepResult() && NotifyItemDraw()) R |= CDRF_NOTIFYITEMDRAW;
        break;
    case cdsItemPrePaint:
        if (SkipDefault()) {
            if (!KeepResult()) R |= CDRF_SKIPDEFAULT;
        } else {
            ApplyItemChanges(TvDrawInfo().clrText, TvDrawInfo().clrTextBk);
        }
        break;
    default: break;
    }
}

void TNavLvCustomDraw::UpdateResult() {
    LRESULT& R = *Result();
    R = CDRF_DODEFAULT;
    switch (DrawStage()) {
    case cdsPrePaint:
        if (NotifyItemDraw()) R |= CDRF_NOTIFYITEMDRAW;
        break;
    case cdsItemPrePaint:
        if (SkipDefault())
            R |= CDRF_SKIPDEFAULT;
        else
            ApplyItemChanges(LvDrawInfo().clrText, LvDrawInfo().clrTextBk);
        break;
    default: break;
    }
}
