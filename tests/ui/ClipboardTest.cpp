/*
 * Puts text, pictures and raw bytes on the clipboard and reads them back, for plain text through
 * Qt's own clipboard too. All tests share the one object Clipboard() returns, so each sets its
 * content before reading it. A put on its own replaces what was there, while puts between Open and
 * Close add up.
 */
#include "ui/Clipbrd.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

TEST(Clipboard, TextRoundTrip) {
    Clipboard()->SetAsText("Hello, clipboard \xC3\xA9");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_EQ(Clipboard()->AsText(), "Hello, clipboard \xC3\xA9");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Hello, clipboard \xC3\xA9");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST(Clipboard, PictureRoundTrip) {
    TBitmap Source(8, 6);
    Source.Canvas()->Brush()->SetColor(clBlue);
    Source.Canvas()->FillRect(TRect(0, 0, 8, 6));
    // A single red pixel away from the centre shows up a mirrored or shifted copy, which a plain
    // fill would hide.
    Source.Canvas()->SetPixels(2, 3, clRed);
    Clipboard()->Assign(&Source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
    TBitmap Copy;
    Clipboard()->GetBitmap(&Copy);
    ASSERT_EQ(Copy.Width(), 8);
    ASSERT_EQ(Copy.Height(), 6);
    EXPECT_EQ(Copy.Canvas()->Pixels(2, 3), clRed);
    EXPECT_EQ(Copy.Canvas()->Pixels(7, 5), clBlue);
    TPicture Picture;
    Clipboard()->GetPicture(&Picture);
    EXPECT_EQ(Picture.Width(), 8);
    // A picture goes on as its bitmap too.
    Clipboard()->Clear();
    Clipboard()->Assign(&Picture);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->SetAsText("no picture");
    TBitmap None;
    EXPECT_THROW(Clipboard()->GetBitmap(&None), EClipboardException);
    TBitmap Empty;
    EXPECT_THROW(Clipboard()->Assign(&Empty), EClipboardException);
}

TEST(Clipboard, RegisteredFormatsTravelTogetherBetweenOpenAndClose) {
    const UINT Ids = RegisterClipboardFormat("Shell IDList Array");
    // Registered ids start at 0xC000, as on Windows. Names match regardless of case, and the first
    // spelling is the one kept.
    EXPECT_GE(Ids, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("shell idlist array"), Ids);
    EXPECT_NE(RegisterClipboardFormat("Other"), Ids);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(GetClipboardFormatName(Ids), "Shell IDList Array");
    EXPECT_EQ(ClipboardFormatMimeType(Ids), "application/x-lumivex-Shell-IDList-Array");
    EXPECT_EQ(ClipboardFormatMimeType(RegisterClipboardFormat("text/html")), "text/html");

    // The length is given because the bytes hold a zero, where a string made from the bare literal
    // would end.
    const std::string Bytes("\x01\x00\x02\xFF", 4);
    Clipboard()->Open();
    Clipboard()->Clear();
    Clipboard()->SetAsBytes(Ids, Bytes);
    Clipboard()->SetAsText("both");
    Clipboard()->Close();
    EXPECT_TRUE(Clipboard()->HasFormat(Ids));
    EXPECT_EQ(Clipboard()->GetAsBytes(Ids), Bytes);
    EXPECT_EQ(Clipboard()->AsText(), "both");
    // 0x7777 lies below the registered range, so there is no format to store the bytes under.
    EXPECT_THROW(Clipboard()->SetAsBytes(0x7777, "x"), EClipboardException);
}
