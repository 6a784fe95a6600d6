// TCustomEdit, the text-entry base (selection, clipboard, read-only, length limit, OnChange),
// and TEdit, the one-line entry field over a QLineEdit. Positions and lengths count
// characters (UTF-16 units, as the widget does), not bytes.
#pragma once

#include "ui/StdCtrlsHost.h"

#include <string>

class QString;

class TCustomEdit : public TQtControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomEdit"; }

    // The largest number of characters (0: no limit). Longer text, typed or set, is cut.
    int MaxLength() const { return FMaxLength; }
    virtual void SetMaxLength(int Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    // Set by every change of the text, cleared by the program.
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // ---- Selection ----
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // Moves the caret to Value (clamped to the text) and empties the selection.
    void SetSelStart(int Value);
    // Selects Value characters from SelStart (clamped to the text).
    void SetSelLength(int Value);
    std::string SelText() const;
    // Replaces the selection with Value (cut to MaxLength) and puts the caret after it.
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

protected:
    // Fires OnChange (after every change of the text, the program's too) and sets Modified.
    virtual void Change();
    // The text as characters, and the primitive edits the members above are made of.
    virtual QString EditText() const = 0;
    virtual void SetSelection(int Start, int Length) = 0;
    virtual void ReplaceSelection(const QString& Value) = 0;
    // Cuts Value so that the text stays within MaxLength when it replaces Replaced characters.
    QString Limited(const QString& Value, int Replaced) const;

    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FModified = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;
    const char* ClassName() const override { return "TEdit"; }

    // Shown instead of every character when not 0.
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char Value);
    void SetMaxLength(int Value) override;
    void SetReadOnly(bool Value) override;
    int SelStart() const override { return FSelStart; }
    int SelLength() const override { return FSelLength; }

protected:
    QWidget* MakeWidget() override;
    std::string GetText() const override;
    void SetTextValue(const std::string& Value) override;
    QString EditText() const override;
    void SetSelection(int Start, int Length) override;
    void ReplaceSelection(const QString& Value) override;
    void WidgetDoubleClicked() override { DblClick(); }
    // The whole text is selected, so that typing replaces it.
    void EnteredByKeyboard() override { SelectAll(); }

private:
    void StoreText(const QString& Value, int Caret);
    void PushToWidget();
    void WidgetTextEdited(const QString& Value);
    void WidgetSelectionChanged();
    char FPasswordChar = 0;
    int FSelStart = 0;
    int FSelLength = 0;
};
