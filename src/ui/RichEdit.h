// TRichEdit: a memo with formatted text. Loading through Lines takes rich text (RTF) when the
// text starts with "{\rtf" and can be read, and shows anything else as plain text.
// SelAttributes reads and changes the character format of the selection (or, without a
// selection, of what is typed next).
#pragma once

#include "ui/GraphicsObjects.h"
#include "ui/StdCtrlsMemo.h"

class TCustomRichEdit;

// The character format of a rich edit's selection.
class TTextAttributes : public TPersistent {
public:
    explicit TTextAttributes(TCustomRichEdit& AEdit) : FEdit(AEdit) {}
    const char* ClassName() const override { return "TTextAttributes"; }
    // Of the selection's first character (of the caret position without a selection).
    TColor Color() const;
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    std::string Name() const;
    void SetName(const std::string& Value);
    // In points.
    int Size() const;
    void SetSize(int Value);

private:
    TCustomRichEdit& FEdit;
};

class TCustomRichEdit : public TCustomMemo {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;
    const char* ClassName() const override { return "TCustomRichEdit"; }
    TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }

protected:
    bool AcceptsRichText() const override { return true; }

private:
    friend class TTextAttributes;
    std::unique_ptr<TTextAttributes> FSelAttributes;
};

class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
    const char* ClassName() const override { return "TRichEdit"; }
};
