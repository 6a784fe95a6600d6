// The message box as the user sees it: a long unbroken run of text (a server's refusal) is
// wrapped within the box, not cut off at its edge, a shorter word is not broken, and what the box
// says is the text given.
#include "../support/ShownMessageBox.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

TEST(MessageDialogs, ALongUnbrokenRunIsWrappedWithinTheBox) {
    const std::string Refusal = "550 5.7.1 Rejected-by-policy:" + std::string(330, 'x') + "-end";
    const struct {
        const char* What;
        std::string Text;
    } Cases[] = {{"a refusal", "The EMail could not be sent.\n\nThese addresses were refused:\nlong@x: " + Refusal},
                 {"a run of letters beyond the first plane", "Name: " + std::string(80, 'a') +
                                                                 "\xF0\x9D\x90\x80\xF0\x9D\x90\x81" +
                                                                 std::string(120, 'b')}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        bool Shown = false;
        int Needed = 0, Height = 0, Width = 0;
        QRect Label, Box;
        std::string Said;
        QTimer::singleShot(0, [&] {
            QMessageBox* Shown_ = ShownMessageBox();
            ASSERT_NE(Shown_, nullptr);
            const QLabel* Text = Shown_->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(Text, nullptr);
            Shown = true;
            // The widest piece the label cannot break, and the height its text takes at its width.
            Needed = Text->minimumSizeHint().width();
            Width = Text->width();
            Height = Text->heightForWidth(Text->width());
            Label = Text->geometry();
            Box = Shown_->rect();
            Said = Text->text().remove(QChar(0x200B)).toStdString();
            Shown_->button(QMessageBox::Ok)->click();
        });
        MessageBox(C.Text, "Caption", MB_OK);
        ASSERT_TRUE(Shown);
        EXPECT_LE(Needed, Width);
        EXPECT_LE(Height, Label.height());
        EXPECT_TRUE(Box.contains(Label)) << Label.right() << " " << Box.right();
        EXPECT_EQ(Said, C.Text);
    }
}

// A word shorter than a line (an address run together with another) moves to the next line whole.
TEST(MessageDialogs, AWordShorterThanALineIsNotBroken) {
    const QString Word = "\"carol@example.testdave@example.test\"";
    QString Shown;
    QTimer::singleShot(0, [&] {
        QMessageBox* Box = ShownMessageBox();
        ASSERT_NE(Box, nullptr);
        Shown = Box->findChild<QLabel*>("qt_msgbox_label")->text();
        Box->button(QMessageBox::Ok)->click();
    });
    MessageBox("An EMail Address holds one \"@\", and " + Word.toStdString() + " holds 2.", "Caption", MB_OK);
    EXPECT_TRUE(Shown.contains(Word)) << Shown.toStdString();
}
