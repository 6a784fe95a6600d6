// TCustomMemo and TMemo: multi-line text over a QTextEdit showing the control's own
// QTextDocument, with Lines (a TStrings view of the lines), WordWrap and ScrollBars. TRichEdit
// builds on the same document with formatting.
#pragma once

#include "rtl/StringList.h"
#include "ui/StdCtrlsEdit.h"

#include <memory>

class QTextDocument;
class QTextEdit;
class QTextCursor;
class TCustomMemo;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The lines of a memo. The text is the lines each followed by a line end; a last line without
// line end counts too. Edits keep the formatting of the lines they do not touch.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo& AMemo) : FMemo(AMemo) {}
    const char* ClassName() const override { return "TMemoStrings"; }
    int Count() const override;
    std::string Get(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    // Replaces the whole text at once (LF, CR LF and CR all end lines).
    void SetText(std::string_view Value) override;

protected:
    void SetUpdateState(bool Updating) override;
    TCustomMemo& FMemo;

private:
    void CheckIndex(int Index, int Limit) const;
};

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    const char* ClassName() const override { return "TCustomMemo"; }

    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value) { FLines->Assign(*Value); }
    // Long lines wrap at the control's width (on by default).
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SetReadOnly(bool Value) override;
    int SelStart() const override;
    int SelLength() const override;
    // The document the memo shows (owned by the memo).
    QTextDocument& Document() const { return *FDocument; }

protected:
    QWidget* MakeWidget() override;
    // Text with CR LF line ends.
    std::string GetText() const override;
    void SetTextValue(const std::string& Value) override;
    QString EditText() const override;
    void SetSelection(int Start, int Length) override;
    void ReplaceSelection(const QString& Value) override;
    // Whether the widget takes formatted text when the user pastes (rich edits).
    virtual bool AcceptsRichText() const { return false; }
    // Makes the Lines object (TRichEdit's reads rich text).
    void SetLinesObject(std::unique_ptr<TMemoStrings> Value) { FLines = std::move(Value); }
    // The caret and selection, shared with the widget.
    QTextCursor& Cursor() const { return *FCursor; }

private:
    friend class TMemoStrings;
    void ApplyWidgetOptions();
    void ApplyWidgetOptionsTo(QTextEdit* Editor);
    void DocumentChanged();
    int FLastChangePos = 0;
    int FLastChangeAdded = 0;
    std::unique_ptr<QTextDocument> FDocument;
    std::unique_ptr<QTextCursor> FCursor;
    std::unique_ptr<TMemoStrings> FLines;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    TAlignment FAlignment = taLeftJustify;
    int FUpdating = 0;
    bool FChangedWhileUpdating = false;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
    const char* ClassName() const override { return "TMemo"; }
};
