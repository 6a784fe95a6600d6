/*
 * Turns error codes into texts, messages and exceptions and checks each result. An image control
 * stores the last code whether or not it raises, and composes its message from its name, the code,
 * the method and the text for the code. Failed saves take a separate path, with words of their
 * own.
 */
#include "ImagingTestSupport.h"

#include "imaging/PixErr.h"

#include <gtest/gtest.h>

// Codes that have no text of their own, positive or negative, fall back to "Undefined Error:" and
// the number. Different codes may share a text, as -1 and -3 do.
TEST(PixErr, TextTableSpotChecks) {
    const struct { int32_t Code; const char* Text; } Cases[] = {
        {1, "Function successful."},
        {-1, "Not enough memory available."},
        {-3, "Not enough memory available."},
        {-2, "Invalid bitmap handle."},
        {6, "Function successful. Ignore this marker and all remaining markers "},
        {-20, "Undefined Error: -20"},
        {8, "Undefined Error: 8"},
        {105, "Undefined Error: 105"},
        {-1361, "Undefined Error: -1361"},
    };
    for (const auto& C : Cases) EXPECT_EQ(PixErrorText(C.Code), C.Text) << C.Code;
}

TEST(PixErr, ReportErrorRaisesWithTheComposedMessage) {
    TPixImage Image(nullptr);
    Image.SetName("Image1");
    // Code 1 is success, so it is returned without an exception even though raising is asked for.
    EXPECT_EQ(Image.ReportError("Load", 1, true), 1);
    EXPECT_EQ(Image.LastError(), 1);
    try {
        Image.ReportError("Bitmap", -2, true);
        FAIL() << "no exception";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nError code: -2\nBitmap: Invalid bitmap handle. ");
    }
    EXPECT_EQ(Image.LastError(), -2);
    EXPECT_EQ(Image.ErrorText(), "Invalid bitmap handle.");
    // Raise off, or EnableMethodErrors off: the code is stored and returned silently.
    EXPECT_EQ(Image.ReportError("Bitmap", -9, false), -9);
    // Stays off for the rest of the test, so the exceptions below show that those calls pass over
    // the setting.
    Image.SetEnableMethodErrors(false);
    EXPECT_EQ(Image.ReportError("Bitmap", -9, true), -9);
    EXPECT_EQ(Image.LastError(), -9);
    // RaiseError and InvalidValue raise whatever EnableMethodErrors says.
    EXPECT_THROW(Image.RaiseError("Animation", -16), EPixImageError);
    EXPECT_EQ(Image.LastError(), -16);
    try {
        // A refused value leaves the old depth of 24 in place and stores -13, and its message has
        // no line for the code.
        Image.SetPDFDisplayDepth(16);
        FAIL() << "no exception";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), "Image1 \n PDFDisplayDepth: Invalid value passed.");
    }
    EXPECT_EQ(Image.PDFDisplayDepth(), 24);
    EXPECT_EQ(Image.LastError(), -13);
    EXPECT_EQ(PixErrorMessage(PixColorErrorFormat, "Dlg", 99, "Color"), "Dlg \nErrorcode: 99\nColor: Undefined Error: 99 ");
}

// A save that failed is told in the program's words, never in the engine's: each code a save
// ends with gives a clause of its own, without the engine's text, a code or a capital.
TEST(PixErr, SaveFailuresAreToldInTheProgramsWords) {
    const struct {
        int32_t Code;
        const char* Words;
    } Cases[] = {
        {PIX_ERROR_FILE_CREATE, "the file could not be made in its folder"},
        {PIX_ERROR_FILE_WRITE, "the file could not be written to its end (the disk may be full)"},
        {PIX_ERROR_FILE_READONLY, "the file is read-only"},
        {PIX_ERROR_BITPERPIXEL, "a file of this type cannot hold a picture of this color depth"},
        {PIX_ERROR_NO_MEMORY, "there is not enough memory"},
        {PIX_ERROR_USER_ABORT, "the save was stopped"},
        {-1361, "the picture could not be written in this file type"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Code);
        const std::string Words = PixSaveFailureWords(C.Code);
        EXPECT_EQ(Words, C.Words);
        // Neither the engine's text nor the bare number may appear in the words. For -1361 that
        // rules out "Undefined Error: -1361" as well as "-1361".
        EXPECT_EQ(Words.find(PixErrorText(C.Code)), std::string::npos);
        EXPECT_EQ(Words.find(std::to_string(C.Code)), std::string::npos);
    }
}
