// Edits and memos: length limit, selection, clipboard, OnChange, and memo lines with files.
#include "rtl/Exceptions.h"
#include "../support/DoubleClick.h"
#include "../support/KeyPress.h"
#include "ui/Forms.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsMemo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

TEST(TEdit, MaxLengthSelectionAndSelText) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    Edit->SetMaxLength(8);
    Edit->SetText("Hello world");
    EXPECT_EQ(Edit->Text(), "Hello wo"); // cut to MaxLength
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Edit->Modified());

    Edit->SetSelStart(2);
    Edit->SetSelLength(3);
    EXPECT_EQ(Edit->SelText(), "llo");
    Edit->SetSelText("LLO!!"); // three replaced, room for three
    EXPECT_EQ(Edit->Text(), "HeLLO wo");
    EXPECT_EQ(Edit->SelStart(), 5);
    EXPECT_EQ(Edit->SelLength(), 0);
    EXPECT_EQ(Changes, 2);
    Edit->SetSelStart(100);
    EXPECT_EQ(Edit->SelStart(), 8);

    // The widget shows the control's text and reports the user's typing.
    auto* Line = Edit->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(Line->text(), "HeLLO wo");
    EXPECT_EQ(Line->maxLength(), 8);
    Line->selectAll();
    Line->insert("typed");
    EXPECT_EQ(Edit->Text(), "typed");
    EXPECT_EQ(Edit->SelStart(), 5);
    EXPECT_EQ(Changes, 3);
}

// A field that offers a chooser on a double click (a location, a colour) must hear of it: the
// line edit takes the click to select a word and passes it no further.
TEST(TEdit, ALeftDoubleClickInTheFieldIsTheControlsDoubleClick) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetText("/tmp/a folder");
    int Clicks = 0;
    Edit->OnDblClick = [&](TObject*) { ++Clicks; };
    auto* Line = Edit->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(Line, nullptr);
    DoubleClickAt(Line, QPoint(4, 4));
    EXPECT_EQ(Clicks, 1);
    DoubleClickAt(Line, QPoint(4, 4), Qt::RightButton);
    EXPECT_EQ(Clicks, 1);
}

// A value field selects its whole text when the keyboard comes to it from elsewhere in its form
// (the program, Tab), so that what is typed replaces it; a click in it selects nothing, the caret
// goes where it was clicked.
TEST(TEdit, TheTextIsSelectedWhenTheKeyboardComesToTheFieldNotByAClick) {
    const struct {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
    } Fields[] = {
        {"edit",
         [](TForm* Form) {
             auto* Edit = new TEdit(Form);
             Edit->SetParent(Form);
             Edit->SetText("/home/u/pic.jpg");
             return Edit;
         }},
        {"spin box",
         [](TForm* Form) {
             auto* Spin = new TSpinEdit(Form);
             Spin->SetParent(Form);
             Spin->SetMaxValue(36000);
             Spin->SetValue(9000);
             return Spin;
         }},
    };
    for (const auto& F : Fields) {
        SCOPED_TRACE(F.Name);
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        auto* Before = new TEdit(Form.get());
        Before->SetParent(Form.get());
        TWinControl* Field = F.Make(Form.get());
        Field->SetTop(40);
        Form->Show();
        QLineEdit* Line = Field->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(Line, nullptr);
        ASSERT_FALSE(Line->text().isEmpty());

        Before->SetFocus();
        Field->SetFocus();
        EXPECT_EQ(GetFocus(), Field->Handle());
        EXPECT_EQ(Line->selectedText(), Line->text()) << "by the program";

        Before->SetFocus();
        Line->deselect();
        PressKeyInFocus(Qt::Key_Tab, "\t");
        EXPECT_EQ(GetFocus(), Field->Handle());
        EXPECT_EQ(Line->selectedText(), Line->text()) << "by Tab";

        Before->SetFocus();
        Line->deselect();
        Line->setCursorPosition(2);
        // The focus a click gives, to the widget that takes it (a spin box's own, not its line's).
        QWidget* Clicked = qobject_cast<QAbstractSpinBox*>(Line->parentWidget()) ? Line->parentWidget() : Line;
        QFocusEvent ByClick(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(Clicked, &ByClick);
        EXPECT_EQ(GetFocus(), Field->Handle());
        EXPECT_TRUE(Line->selectedText().isEmpty()) << "by a click";
    }
}

TEST(TEdit, ClipboardRespectsReadOnly) {
    TEdit Edit(nullptr);
    Edit.SetText("abcdef");
    Edit.SetSelStart(1);
    Edit.SetSelLength(2);
    Edit.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc");
    Edit.SetReadOnly(true);
    Edit.CutToClipboard();
    EXPECT_EQ(Edit.Text(), "abcdef");
    Edit.SetReadOnly(false);
    Edit.CutToClipboard();
    EXPECT_EQ(Edit.Text(), "adef");
    Edit.SetSelStart(4);
    Edit.PasteFromClipboard();
    EXPECT_EQ(Edit.Text(), "adefbc");
}

TEST(TMemo, LinesFollowTheTextWithLineEnds) {
    TMemo Memo(nullptr);
    int Changes = 0;
    Memo.OnChange = [&](TObject*) { ++Changes; };
    TStrings& L = *Memo.Lines();
    EXPECT_EQ(L.Count(), 0);
    L.Add("one");
    L.Add("two");
    L.Add(""); // an empty last line counts
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(Memo.Text(), "one\r\ntwo\r\n\r\n");
    L.Insert(1, "middle");
    L.Delete(0);
    L.Put(1, "TWO");
    EXPECT_EQ(L.Text(), "middle\r\nTWO\r\n\r\n");
    EXPECT_EQ(Changes, 6);
    Memo.SetText("a\r\nb"); // no line end after the last line
    EXPECT_EQ(L.Count(), 2);
    L.Delete(1);
    EXPECT_EQ(Memo.Text(), "a");
    L.Add("c");
    EXPECT_EQ(Memo.Text(), "a\r\nc\r\n");
    EXPECT_THROW(L.Get(2), EStringListError);
    L.BeginUpdate();
    L.Clear();
    L.Add("x");
    L.Add("y");
    const int Before = Changes;
    L.EndUpdate();
    EXPECT_EQ(Changes, Before + 1); // one change for the bracket
}

TEST(TMemo, LinesRoundTripThroughFilesAtomically) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Path = Dir.filePath("notes.txt").toStdString();
    { std::ofstream(Path) << "old contents"; }
    TMemo Memo(nullptr);
    Memo.Lines()->Add("first line");
    Memo.Lines()->Add("zweite Zeile \xC3\xA4");
    Memo.Lines()->SaveToFile(Path);
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.path().toStdString()), {}), 1);
    std::stringstream Raw;
    Raw << std::ifstream(Path, std::ios::binary).rdbuf();
    EXPECT_EQ(Raw.str(), "first line\r\nzweite Zeile \xC3\xA4\r\n");

    TMemo Other(nullptr);
    Other.Lines()->LoadFromFile(Path);
    ASSERT_EQ(Other.Lines()->Count(), 2);
    EXPECT_EQ(Other.Lines()->Get(1), "zweite Zeile \xC3\xA4");
    EXPECT_THROW(Other.Lines()->LoadFromFile(Dir.filePath("missing.txt").toStdString()), EFOpenError);
    EXPECT_EQ(Other.Lines()->Count(), 2); // a failed load leaves the lines alone
}

TEST(TMemo, MaxLengthCutsWhatTheUserTypes) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Memo = new TMemo(Form.get());
    Memo->SetParent(Form.get());
    Memo->SetMaxLength(5);
    Memo->SetText("abc");
    Memo->SetSelStart(3);
    auto* Editor = Memo->Widget()->findChild<QTextEdit*>();
    ASSERT_NE(Editor, nullptr);
    QTextCursor C = Editor->textCursor();
    C.movePosition(QTextCursor::End);
    C.insertText("defgh");
    EXPECT_EQ(Memo->Text(), "abcde");
}

TEST(TEdit, WidgetTakesTheParentsFontAndColourWhenPlaced) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetColor(clRed);
    Form->Font()->SetHeight(-19);
    Form->Font()->SetColor(clBlue);
    Form->HandleNeeded();
    auto* Own = new TEdit(Form.get());
    Own->SetColor(clLime);
    Own->Font()->SetHeight(-13);
    for (TEdit* Edit : {new TEdit(Form.get()), Own}) {
        Edit->SetParent(Form.get());
        auto* Widget = Edit->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(Widget, nullptr);
        const bool Follows = Edit != Own;
        EXPECT_EQ(Widget->font().pixelSize(), Follows ? 19 : 13);
        // An edit keeps its own colour (the window colour) unless told to take its parent's.
        EXPECT_EQ(Widget->palette().color(QPalette::Base), Follows ? QColor(255, 255, 255) : QColor(0, 255, 0));
        EXPECT_EQ(Widget->palette().color(QPalette::Text), Follows ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
}
