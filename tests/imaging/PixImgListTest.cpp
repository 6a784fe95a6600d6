/*
 * Drives a picture list on a shown form with messages, keys, wheel and drops, then reads back its
 * selection, scroll position, events and painted pixels. Most tests build a TListOnForm, whose
 * fixed cell size lets positions be worked out by hand: a cell and its spacing take 45 pixels,
 * after a first spacing of 5. The grid arithmetic is also checked alone, without a window. Refused
 * calls are tried with method errors on and off, because the stored code must be the same both
 * ways. Live bitmaps are counted where the list copies or rejects pictures.
 */
#include "DragTestSupport.h"
#include "ImagingTestSupport.h"

#include "imaging/PixImgList.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"

#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A 24-bit picture of one colour (0x00BBGGRR).
TBitmapHandleRecord SolidPage(int32_t Width, int32_t Height, uint32_t Color) {
    // The caller owns the bitmap returned and frees it with Pix_FreeBitmap. Pixels are stored blue
    // first, so the colour's top byte goes to P[0]: 0x0000FF writes 0, 0, 255, which is red.
    TBitmapHandleRecord B = TestPage(Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            uint8_t* P = PixBitmapRow(B, Y) + X * 3;
            P[0] = static_cast<uint8_t>(Color >> 16), P[1] = static_cast<uint8_t>(Color >> 8), P[2] = static_cast<uint8_t>(Color);
        }
    return B;
}

// A list "ImgList1" of Width x Height on a shown form, with Items pictures of 20 x 10 captioned
// "Item <n>"; cells of 40 x 40 with spacing 5, four across with or without the scroll bar.
struct TListOnForm {
    // Four cells need 5 + 4 x 45 = 185 of the 210 pixels, which leaves 25 for a scroll bar. In a
    // height of 102, two rows end at 95 and 7 pixels of a third show. The border is off so that it
    // takes nothing from these sizes.
    explicit TListOnForm(int32_t Items = 0, int32_t Width = 210, int32_t Height = 102) : Form(new TForm(nullptr)) {
        Form->SetBounds(0, 0, 400, 300);
        List = new TPixImgList(Form.get());
        List->SetName("ImgList1");
        List->SetParent(Form.get());
        List->SetBorderStyle(bsNone);
        List->SetBounds(0, 0, Width, Height);
        List->SetItemWidth(40);
        List->SetItemHeight(40);
        Form->Show();
        Add(Items);
    }
    // Numbering goes on from the items already there. The user data is the index plus one, so item
    // 0 carries 1 and not null. One bitmap serves all the inserts, since the list copies it, and
    // is freed once.
    void Add(int32_t Items, uint32_t Color = 0x0000FF) {
        TBitmapHandleRecord B = SolidPage(20, 10, Color);
        for (int32_t I = 0; I < Items; ++I) {
            const int32_t N = List->Count();
            EXPECT_EQ(List->Insert(&B, "Item " + std::to_string(N), reinterpret_cast<void*>(intptr_t(N + 1))), PIX_SUCCESS);
        }
        Pix_FreeBitmap(&B);
    }
    // UpdateWindow paints before it returns, so Pixel can be read straight afterwards.
    void PaintNow() {
        List->Invalidate();
        UpdateWindow(List->Handle());
    }
    // The surface gives 0xRRGGBB, while the list's colours are 0x00BBGGRR. A colour set as
    // 0xFF0000 (blue) is therefore read here as 0x0000FF. The mask drops the alpha byte.
    QRgb Pixel(int32_t X, int32_t Y) { return GetWindowSurface(List->Handle())->pixel(X, Y) & 0xFFFFFF; }
    // The button flag goes with the press and not with the release, as Windows sends them. Keys
    // adds MK_CONTROL or MK_SHIFT to both.
    void Click(TPoint P, WPARAM Keys = 0) {
        List->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, MAKELPARAM(P.X, P.Y));
        List->Perform(WM_LBUTTONUP, Keys, MAKELPARAM(P.X, P.Y));
    }
    // The cell's rectangle moves with the scroll position, so ask for the centre after scrolling
    // and not before.
    TPoint Centre(int32_t Index) const {
        const TRect R = List->ItemBackRect(Index);
        return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // Reads each item's state at once, because the next Item call moves the shared accessor.
    std::set<int32_t> Selected() {
        std::set<int32_t> S;
        for (int32_t I = 0; I < List->Count(); ++I)
            if (List->Item(I)->Selected()) S.insert(I);
        return S;
    }
    std::unique_ptr<TForm> Form;
    // Made with the form as owner and parent, and not deleted by this struct.
    TPixImgList* List;
};

}  // namespace

TEST(PixImgList, Defaults) {
    // Made without an owner, a parent or a window, so the values come from the constructor alone.
    TPixImgList L(nullptr);
    EXPECT_EQ(L.LastError(), PIX_SUCCESS);
    EXPECT_EQ(L.AllowSelection(), 0);
    EXPECT_EQ(L.BackColor(), clBtnFace);
    EXPECT_EQ(L.ItemBackgroundColor(), clBtnFace);
    EXPECT_EQ(L.BorderColor(), clBlack);
    EXPECT_EQ(L.ForeColor(), clBlack);
    // Blue, as the bytes stand in the order blue, green, red.
    EXPECT_EQ(L.SelectionColor(), static_cast<TColor>(0xFF0000));
    EXPECT_EQ(L.BorderStyle(), bsSingle);
    EXPECT_EQ(L.BitonalScaling(), btsNormal);
    EXPECT_TRUE(L.DisplayItemText());
    EXPECT_TRUE(L.EnableKeyboard());
    EXPECT_TRUE(L.EnableMethodErrors());
    EXPECT_EQ(L.ItemWidth(), 115);
    EXPECT_EQ(L.ItemHeight(), 115);
    EXPECT_EQ(L.ItemHorizontalSpacing(), 5);
    EXPECT_EQ(L.ItemVerticalSpacing(), 5);
    EXPECT_EQ(L.PaintDither(), pdOrdered);
    EXPECT_EQ(L.PaintScaling(), psNormal);
    EXPECT_EQ(L.ScrollStyle(), 0);
    EXPECT_EQ(L.SelectionStyle(), 0);
    EXPECT_FALSE(L.OwnerDrawItems());
    EXPECT_EQ(L.Width(), 150);
    EXPECT_EQ(L.Height(), 150);
}

// Values out of range keep the old value and leave -13; the three selection and scroll
// properties report it (raising with method errors on), sizes and spacings never raise.
TEST(PixImgList, OutOfRangeValuesAreRefused) {
    // Set tries a bad value and Get reads the property back. Old is the default it must still
    // have, and Raises tells whether an exception is due while method errors are on.
    struct TCase {
        const char* Name;
        std::function<void(TPixImgList&)> Set;
        std::function<int32_t(TPixImgList&)> Get;
        int32_t Old;
        bool Raises;
    };
    // The bad values lie at or near the edge of the range: 9 where 10 is the least size, 0 where 1
    // is the least spacing, 3 where 2 is the highest mode.
    const TCase Cases[] = {
        {"AllowSelection", [](TPixImgList& L) { L.SetAllowSelection(-1); }, [](TPixImgList& L) { return L.AllowSelection(); }, 0, true},
        {"AllowSelection", [](TPixImgList& L) { L.SetAllowSelection(3); }, [](TPixImgList& L) { return L.AllowSelection(); }, 0, true},
        {"ScrollStyle", [](TPixImgList& L) { L.SetScrollStyle(2); }, [](TPixImgList& L) { return L.ScrollStyle(); }, 0, true},
        {"SelectionStyle", [](TPixImgList& L) { L.SetSelectionStyle(3); }, [](TPixImgList& L) { return L.SelectionStyle(); }, 0, true},
        {"ItemWidth", [](TPixImgList& L) { L.SetItemWidth(9); }, [](TPixImgList& L) { return L.ItemWidth(); }, 115, false},
        {"ItemHeight", [](TPixImgList& L) { L.SetItemHeight(9); }, [](TPixImgList& L) { return L.ItemHeight(); }, 115, false},
        {"ItemHorizontalSpacing", [](TPixImgList& L) { L.SetItemHorizontalSpacing(0); }, [](TPixImgList& L) { return L.ItemHorizontalSpacing(); }, 5, false},
        {"ItemVerticalSpacing", [](TPixImgList& L) { L.SetItemVerticalSpacing(-4); }, [](TPixImgList& L) { return L.ItemVerticalSpacing(); }, 5, false},
    };
    for (const TCase& C : Cases) {
        for (bool Errors : {true, false}) {
            // A new list for each round, so that a code left by an earlier case cannot pass for
            // this one's.
            TPixImgList L(nullptr);
            L.SetName("ImgList1");
            L.SetEnableMethodErrors(Errors);
            if (C.Raises && Errors) {
                try {
                    C.Set(L);
                    ADD_FAILURE() << C.Name << " did not raise";
                } catch (const EPixImgListError& E) {
                    EXPECT_EQ(E.Message(), std::string("ImgList1 \nError code: -13\n") + C.Name + ": Invalid parameter passed. ");
                }
            } else {
                EXPECT_NO_THROW(C.Set(L)) << C.Name;
            }
            // Reached after an exception as well as without one: the code is stored and the value
            // kept either way.
            EXPECT_EQ(L.LastError(), PIX_ERROR_INV_PARAMETER) << C.Name;
            EXPECT_EQ(C.Get(L), C.Old) << C.Name;
        }
    }
}

// Takes values at the edges of the ranges, such as width 10, spacing 1, selection mode 2 and
// scroll style 1. LastError still being success shows that none of them was refused.
TEST(PixImgList, ValidValuesAreStored) {
    TPixImgList L(nullptr);
    L.SetItemWidth(10);
    L.SetItemHeight(60);
    L.SetItemHorizontalSpacing(1);
    L.SetItemVerticalSpacing(7);
    L.SetAllowSelection(2);
    L.SetScrollStyle(1);
    L.SetSelectionStyle(2);
    EXPECT_EQ(L.LastError(), PIX_SUCCESS);
    EXPECT_EQ(L.ItemWidth(), 10);
    EXPECT_EQ(L.ItemHeight(), 60);
    EXPECT_EQ(L.ItemHorizontalSpacing(), 1);
    EXPECT_EQ(L.ItemVerticalSpacing(), 7);
    EXPECT_EQ(L.AllowSelection(), 2);
    EXPECT_EQ(L.ScrollStyle(), 1);
    EXPECT_EQ(L.SelectionStyle(), 2);
}

// Item[] outside 0 … Count - 1 raises ERangeError whatever EnableMethodErrors says; the one
// accessor is shared, so a later index repositions an earlier result.
TEST(PixImgList, ItemIndexing) {
    TListOnForm F(3);
    for (bool Errors : {true, false}) {
        F.List->SetEnableMethodErrors(Errors);
        // The nearest indexes outside a list of three, one on each side.
        for (int32_t Index : {-1, 3}) {
            try {
                F.List->Item(Index);
                ADD_FAILURE() << Index << " did not raise";
            } catch (const ERangeError& E) {
                EXPECT_EQ(E.Message(), "ImgList1 \nItem[]: Index out of range.");
            }
            EXPECT_EQ(F.List->LastError(), PIX_FAILURE);
        }
    }
    TPixImageListItem* Last = F.List->Item(2);
    EXPECT_EQ(Last->Text(), "Item 2");
    // Add gave item 2 the user data 2 + 1 = 3.
    EXPECT_EQ(Last->Data(), reinterpret_cast<void*>(intptr_t(3)));
    TPixImageListItem* First = F.List->Item(0);
    // Both calls return the same object, so Last now reads item 0. Code that needs two items must
    // copy what it wants from the first before asking for the second.
    EXPECT_EQ(First, Last);
    EXPECT_EQ(Last->Text(), "Item 0");
}

TEST(PixImgList, ItemAccessorReadsAndWrites) {
    TListOnForm F(2);
    TPixImageListItem* I = F.List->Item(1);
    I->SetText("Renamed");
    int Value = 0;
    // The list hands the pointer back unchanged. The checks below call Item(1) again, so they read
    // what the list holds.
    I->SetData(&Value);
    EXPECT_EQ(F.List->LastError(), PIX_SUCCESS);
    EXPECT_EQ(F.List->Item(1)->Text(), "Renamed");
    EXPECT_EQ(F.List->Item(1)->Data(), &Value);
    EXPECT_FALSE(F.List->Item(1)->Selected());
    // The picture belongs to the list and is not freed here.
    const TBitmapHandleRecord* B = F.List->Item(1)->Bitmap();
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Width, 20);
    EXPECT_EQ(PixelOf(*B, 5, 5), 0x0000FFu);
}

// The list keeps a copy of each inserted picture: the caller's may go at once.
TEST(PixImgList, InsertCopiesThePicture) {
    TListOnForm F;
    // Counted before the test's own bitmap exists. At the end both that bitmap and the list's copy
    // must be gone, so Clear has to free the copy.
    const size_t Before = PixLiveBitmapCount();
    TBitmapHandleRecord B = SolidPage(8, 8, 0x00FF00);
    EXPECT_EQ(F.List->Insert(&B, "a", nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    // The caller's bitmap is already freed here, so the green pixel can come from the list's copy
    // alone.
    EXPECT_EQ(PixelOf(*F.List->Item(0)->Bitmap(), 3, 3), 0x00FF00u);
    EXPECT_EQ(F.List->Clear(), PIX_SUCCESS);
    EXPECT_EQ(F.List->Count(), 0);
    EXPECT_EQ(PixLiveBitmapCount(), Before);
}

TEST(PixImgList, FailedOperationsReportThroughTheSharedProtocol) {
    // Run returns the call's code. SelectedItems returns a pointer instead, so its case turns a
    // null into LastError to fit the same check.
    struct TCase {
        const char* Name;
        int32_t Code;
        std::function<int32_t(TPixImgList&)> Run;
    };
    const TCase Cases[] = {
        {"Insert", PIX_ERROR_INV_BITMAP, [](TPixImgList& L) { return L.Insert(nullptr, "x", nullptr); }},
        {"Insert", PIX_ERROR_INV_BITMAP,
         [](TPixImgList& L) {
             // A record without a picture is refused with the same code as a null pointer.
             TBitmapHandleRecord Empty;
             return L.Insert(&Empty, "x", nullptr);
         }},
        {"Remove", PIX_ERROR_INV_PARAMETER, [](TPixImgList& L) { return L.Remove(2); }},
        {"Remove", PIX_ERROR_INV_PARAMETER, [](TPixImgList& L) { return L.Remove(-1); }},
        {"SelectedItems", PIX_ERROR_INV_PARAMETER, [](TPixImgList& L) { return L.SelectedItems(0) ? 1 : L.LastError(); }},
    };
    for (const TCase& C : Cases) {
        // Two items and none selected: index 2 is just past the end, and SelectedItems(0) has
        // nothing to return.
        TListOnForm F(2);
        try {
            C.Run(*F.List);
            ADD_FAILURE() << C.Name << " did not raise";
        } catch (const EPixImgListError& E) {
            EXPECT_EQ(E.Message(), std::string("ImgList1 \nError code: ") + std::to_string(C.Code) + "\n" + C.Name +
                                       ": " + PixErrorText(C.Code) + " ");
        }
        // Runs the same call again on the same list, now without exceptions. The code must come
        // back as the result, and the two items must have survived both attempts.
        F.List->SetEnableMethodErrors(false);
        EXPECT_EQ(C.Run(*F.List), C.Code) << C.Name;
        EXPECT_EQ(F.List->LastError(), C.Code) << C.Name;
        EXPECT_EQ(F.List->Count(), 2) << C.Name;
    }
}

TEST(PixImgList, RemoveAndSort) {
    TListOnForm F;
    TBitmapHandleRecord B = SolidPage(4, 4, 0);
    // Mixed capitals show that sorting ignores case. By character codes "Charlie" would come
    // before "beta".
    for (const char* Caption : {"beta", "Alpha", "delta", "Charlie"}) F.List->Insert(&B, Caption, nullptr);
    Pix_FreeBitmap(&B);
    auto Captions = [&] {
        std::string S;
        for (int32_t I = 0; I < F.List->Count(); ++I) S += F.List->Item(I)->Text() + " ";
        return S;
    };
    EXPECT_EQ(F.List->Sort(true), PIX_SUCCESS);
    EXPECT_EQ(Captions(), "Alpha beta Charlie delta ");
    EXPECT_EQ(F.List->Sort(false), PIX_SUCCESS);
    EXPECT_EQ(Captions(), "delta Charlie beta Alpha ");
    // The list is in descending order by now, so index 1 is "Charlie".
    EXPECT_EQ(F.List->Remove(1), PIX_SUCCESS);
    EXPECT_EQ(Captions(), "delta beta Alpha ");
    // Three items are left, so 2 is the last valid index. For index 3 the code is returned without
    // an exception, although method errors are on.
    EXPECT_EQ(F.List->IndexMessage(2), PIX_SUCCESS);
    EXPECT_EQ(F.List->IndexMessage(3), PIX_ERROR_INV_PARAMETER);
}

// Clicks select by the selection mode: none, one, or several with Ctrl and Shift; each click on
// an item tells OnItemSelected, a click between cells does nothing.
TEST(PixImgList, MouseSelection) {
    // One press and release, with the modifier keys held during it.
    struct TClick {
        int32_t Index;  // -1: the spacing left of item 0
        WPARAM Keys;
    };
    struct TCase {
        int32_t Mode;
        std::vector<TClick> Clicks;
        std::set<int32_t> Selected;
        std::vector<int32_t> Told;
    };
    // In mode 2 a plain click selects one item alone, Ctrl toggles an item, and Shift selects the
    // range from the last item clicked without Shift. In the last case Ctrl on 0 moves that start
    // from 6 to 0, so Shift on 4 selects 0 to 4 and drops 6. OnItemSelected also fires in mode 0,
    // where nothing gets selected.
    const TCase Cases[] = {
        {0, {{1, 0}, {2, MK_CONTROL}}, {}, {1, 2}},
        {1, {{1, 0}, {2, MK_CONTROL}}, {2}, {1, 2}},
        {1, {{1, 0}, {-1, 0}}, {1}, {1}},
        {2, {{1, 0}, {3, MK_CONTROL}, {5, MK_CONTROL}}, {1, 3, 5}, {1, 3, 5}},
        {2, {{1, 0}, {1, MK_CONTROL}}, {}, {1, 1}},
        {2, {{2, 0}, {5, MK_SHIFT}}, {2, 3, 4, 5}, {2, 5}},
        {2, {{6, 0}, {0, MK_CONTROL}, {4, MK_SHIFT}}, {0, 1, 2, 3, 4}, {6, 0, 4}},
    };
    for (const TCase& C : Cases) {
        // Eight items fill the two rows that show in full, so every centre can be clicked without
        // scrolling.
        TListOnForm F(8);
        F.List->SetAllowSelection(C.Mode);
        std::vector<int32_t> Told;
        F.List->OnItemSelected = [&](TObject* Sender, int32_t Index) {
            EXPECT_EQ(Sender, F.List);
            Told.push_back(Index);
        };
        // The point (2, 20) lies in the 5 pixels left of the first cell.
        for (const TClick& K : C.Clicks) F.Click(K.Index < 0 ? TPoint(2, 20) : F.Centre(K.Index), K.Keys);
        EXPECT_EQ(F.Selected(), C.Selected) << "mode " << C.Mode;
        EXPECT_EQ(Told, C.Told) << "mode " << C.Mode;
        EXPECT_EQ(F.List->SelectedCount(), static_cast<int32_t>(C.Selected.size()));
    }
}

TEST(PixImgList, SelectedItemsWalksTheSelection) {
    TListOnForm F(8);
    F.List->SetAllowSelection(2);
    F.Click(F.Centre(2));
    F.Click(F.Centre(6), MK_CONTROL);
    // The argument counts among the selected items and is not a list index: 0 gives item 2 and 1
    // gives item 6.
    EXPECT_EQ(F.List->SelectedItems(0)->Index(), 2);
    EXPECT_EQ(F.List->SelectedItems(1)->Index(), 6);
    // Without this the call past the end would raise instead of returning null.
    F.List->SetEnableMethodErrors(false);
    EXPECT_EQ(F.List->SelectedItems(2), nullptr);
    EXPECT_EQ(F.List->LastError(), PIX_ERROR_INV_PARAMETER);
}

// Keys move the current item through the grid (four across, rows of 45 pixels, two rows
// showing) and scroll it into view with the spacing around it; with keyboard handling off they do nothing.
TEST(PixImgList, KeyboardMovesAndScrolls) {
    struct TCase {
        std::vector<WORD> Keys;
        int32_t Current;
        int32_t Pos;
    };
    // With no current item, the first arrow goes to item 0. Item 8 is in the third row, whose cell
    // ends at 135; with its spacing that is 140, and 140 - 102 = 38. A page is two rows, so Page
    // Up from 21 goes to 13, whose cell starts at 140, and 140 - 5 = 135.
    const TCase Cases[] = {
        {{VK_RIGHT}, 0, 0},
        {{VK_RIGHT, VK_RIGHT}, 1, 0},
        {{VK_RIGHT, VK_DOWN}, 4, 0},
        {{VK_RIGHT, VK_DOWN, VK_DOWN}, 8, 38},
        {{VK_RIGHT, VK_LEFT, VK_UP}, 0, 0},
        {{VK_END}, 21, 173},
        {{VK_END, VK_HOME}, 0, 0},
        {{VK_RIGHT, VK_NEXT}, 8, 38},
        {{VK_END, VK_PRIOR}, 13, 135},
    };
    for (const TCase& C : Cases) {
        TListOnForm F(22);
        F.List->SetAllowSelection(1);
        for (WORD K : C.Keys) F.List->Perform(CN_KEYDOWN, K, 0);
        EXPECT_EQ(F.List->CurrentIndex(), C.Current) << C.Keys.size();
        EXPECT_EQ(F.List->ScrollPos(), C.Pos) << C.Keys.size();
        // In mode 1 the selection follows the current item.
        EXPECT_EQ(F.Selected(), std::set<int32_t>{C.Current});
    }
    TListOnForm F(22);
    F.List->SetEnableKeyboard(false);
    F.List->Perform(CN_KEYDOWN, VK_END, 0);
    // Still -1, which means that no item is current.
    EXPECT_EQ(F.List->CurrentIndex(), -1);
    // Before any item is current the page keys scroll by the client's height from where the
    // list shows, and choose nothing.
    TListOnForm G(22);
    G.List->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    // From 45 a page down goes to 147. The next would reach 249 and stops at the end, 275 - 102 =
    // 173. A page up from there gives 173 - 102 = 71.
    const std::pair<WORD, int32_t> Pages[] = {{VK_NEXT, 45 + 102}, {VK_NEXT, 173}, {VK_PRIOR, 71}};
    for (auto [Key, Pos] : Pages) {
        G.List->Perform(CN_KEYDOWN, Key, 0);
        EXPECT_EQ(G.List->ScrollPos(), Pos) << Key;
    }
    EXPECT_EQ(G.List->CurrentIndex(), -1);
    EXPECT_TRUE(G.Selected().empty());
}

// The scroll bar messages move by a row, by the client's height, or to the ends; each tells
// OnScroll. 22 items in rows of four: 6 rows, 5 + 6 x 45 = 275 pixels, 102 showing.
TEST(PixImgList, ScrollMessages) {
    TListOnForm F(22);
    int Told = 0;
    F.List->OnScroll = [&](TObject* Sender) {
        EXPECT_EQ(Sender, F.List);
        ++Told;
    };
    EXPECT_EQ(F.List->Grid().Extent(), 275);
    EXPECT_EQ(F.List->ClientRect().Width(), 210 - GetSystemMetrics(SM_CXVSCROLL));
    // A row is 45 and a page 102. The second page down would reach 249 and is held at 173, and one
    // row up from there is 128.
    const std::pair<WORD, int32_t> Steps[] = {{SB_LINEDOWN, 45}, {SB_PAGEDOWN, 147}, {SB_PAGEDOWN, 173},
                                              {SB_LINEUP, 128},  {SB_TOP, 0},        {SB_BOTTOM, 173}};
    for (auto [Code, Pos] : Steps) {
        F.List->Perform(WM_VSCROLL, Code, 0);
        EXPECT_EQ(F.List->ScrollPos(), Pos) << Code;
        // The window's own scroll bar has to agree with the position the list keeps.
        EXPECT_EQ(GetScrollPos(F.List->Handle(), SB_VERT), Pos) << Code;
    }
    // Six messages and six calls, including the page down that was cut short at the end.
    EXPECT_EQ(Told, 6);
    // Item 20 opens the sixth row. Its top is 5 + 225 = 230 in the whole list and 57 after
    // scrolling by 173, so the point (10, 60) below falls inside it.
    EXPECT_EQ(F.List->ItemBackRect(20), TRect(5, 5 + 5 * 45 - 173, 45, 45 + 5 * 45 - 173));
    EXPECT_EQ(F.List->Grid().IndexAt(TPoint(10, 60), F.List->ScrollPos()), 20);
}

// Scroll style 1 fills columns top to bottom and scrolls across.
TEST(PixImgList, HorizontalScrollStyle) {
    TListOnForm F(20, 210, 120);
    F.List->SetScrollStyle(1);
    // In this style CellsAcross counts the cells down a column. A client height from 95 to 139
    // gives 2, so the scroll bar may take up to 25 of the 120 pixels.
    const int32_t Down = F.List->Grid().CellsAcross();
    EXPECT_EQ(Down, (F.List->ClientRect().Height() - 5) / 45);
    EXPECT_EQ(F.List->ItemBackRect(1), TRect(5, 50, 45, 90));
    EXPECT_EQ(F.List->ItemBackRect(Down), TRect(50, 5, 90, 45));
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so with WM_HSCROLL it moves one column to
    // the right. The second column then stands where the first one was.
    F.List->Perform(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(F.List->ScrollPos(), 45);
    EXPECT_EQ(F.List->ItemBackRect(Down), TRect(5, 5, 45, 45));
}

// Cells: item background, a one-pixel border, the picture centred in the part above the
// caption band, the list's back colour between the cells; selection as a frame, a filled cell
// or a frame around the picture.
TEST(PixImgList, PaintsCellsAndSelection) {
    TListOnForm F(2);
    F.List->SetBackColor(static_cast<TColor>(0x00FFFF));
    F.List->SetItemBackgroundColor(static_cast<TColor>(0x808080));
    F.List->SetBorderColor(static_cast<TColor>(0x000000));
    F.List->SetSelectionColor(static_cast<TColor>(0xFF0000));
    F.List->SetAllowSelection(1);
    // Selects item 1 and leaves item 0 as the plain cell to compare with.
    F.Click(F.Centre(1));
    const TRect Back0 = F.List->ItemBackRect(0), Back1 = F.List->ItemBackRect(1), Item0 = F.List->ItemRect(0);
    F.PaintNow();
    EXPECT_EQ(F.Pixel(2, 2), 0xFFFF00u);                        // back colour (0x00BBGGRR yellow)
    EXPECT_EQ(F.Pixel(Back0.Left, Back0.Top), 0x000000u);       // cell border
    EXPECT_EQ(F.Pixel(Back0.Left + 2, Back0.Bottom - 2), 0x808080u);
    const TPoint Mid((Item0.Left + Item0.Right) / 2, (Item0.Top + Item0.Bottom) / 2);
    EXPECT_EQ(F.Pixel(Mid.X, Mid.Y), 0xFF0000u);                // the red picture
    EXPECT_EQ(F.Pixel(Mid.X - 10, Mid.Y), 0xFF0000u);
    // The 20 pixels run from Mid.X - 10 to Mid.X + 9, so this is the first one left of the
    // picture.
    EXPECT_EQ(F.Pixel(Mid.X - 11, Mid.Y), 0x808080u);           // 20 wide, centred
    EXPECT_EQ(F.Pixel(Back1.Left + 1, Back1.Top + 1), 0x0000FFu);  // style 0: blue frame
    F.List->SetSelectionStyle(1);
    F.PaintNow();
    // Style 1 fills the cell, so a pixel well inside its corner turns blue, while the same place
    // in item 0 stays grey.
    EXPECT_EQ(F.Pixel(Back1.Left + 2, Back1.Bottom - 2), 0x0000FFu);
    EXPECT_EQ(F.Pixel(Back0.Left + 2, Back0.Bottom - 2), 0x808080u);
    F.List->SetSelectionStyle(2);
    F.PaintNow();
    const TRect Item1 = F.List->ItemRect(1);
    // Style 2 draws its frame just outside the picture area, so the cell's own corner keeps the
    // item background.
    EXPECT_EQ(F.Pixel(Item1.Left - 1, Item1.Top + 5), 0x0000FFu);
    EXPECT_EQ(F.Pixel(Back1.Left + 1, Back1.Bottom - 2), 0x808080u);
}

// A picture larger than the cell shrinks to fit, keeping its proportions.
TEST(PixImgList, LargePicturesShrinkToFit) {
    TListOnForm F;
    // Without a caption band the picture area is the cell less 3 pixels on each side: 5 + 3 = 8 to
    // 45 - 3 = 42.
    F.List->SetDisplayItemText(false);
    TBitmapHandleRecord B = SolidPage(200, 50, 0x00FF00);
    F.List->Insert(&B, "", nullptr);
    Pix_FreeBitmap(&B);
    F.PaintNow();
    const TRect Item = F.List->ItemRect(0);  // 34 x 34: the picture becomes 34 x 8
    EXPECT_EQ(Item, TRect(8, 8, 42, 42));
    EXPECT_EQ(F.Pixel(Item.Left, 25), 0x00FF00u);
    EXPECT_EQ(F.Pixel(Item.Right - 1, 25), 0x00FF00u);
    // The height is 50 x 34 / 200 = 8.5, cut to 8. Centred in 34 pixels, the picture covers rows
    // 21 to 28, so row 25 is green across the full width and row 20 lies above it.
    EXPECT_NE(F.Pixel(25, 20), 0x00FF00u);
}

TEST(PixImgList, PaintingKeepsTheDisplayMode) {
    TListOnForm F(3);
    F.List->SetPaintScaling(psBicubic);
    // The display mode is kept outside the list. The test sets one that differs from the list's
    // own settings, checks that a paint leaves it as it was, and puts the earlier mode back for
    // the tests that follow.
    const uint32_t Before = Pix_SetDisplayMode(0xFFFFFFFF, DISPLAYMODE_FIXEDPALETTE);
    F.PaintNow();
    EXPECT_EQ(Pix_GetDisplayMode(), DISPLAYMODE_FIXEDPALETTE);
    Pix_SetDisplayMode(0xFFFFFFFF, Before);
}

TEST(PixImgList, DisplayFlags) {
    struct TCase {
        TBitonalScaling Bitonal;
        TPaintDither Dither;
        TPaintScaling Scaling;
        uint32_t Flags;
    };
    // Ordered dither alone gives 0x21 and diffusion alone gives 0. So 0x40 comes from
    // btsFavorBlack and 0x400 from psBicubic. The settings add up: 0x231 still contains the 0x21
    // of ordered dither.
    const TCase Cases[] = {
        {btsNormal, pdOrdered, psNormal, 0x21},      {btsNormal, pdDiffusion, psNormal, 0},
        {btsFavorBlack, pdDiffusion, psNormal, 0x40}, {btsScaleToGray, pdOrdered, psResample, 0x231},
        {btsNormal, pdDiffusion, psBicubic, 0x400},
    };
    for (const TCase& C : Cases) {
        TPixImgList L(nullptr);
        L.SetBitonalScaling(C.Bitonal);
        L.SetPaintDither(C.Dither);
        L.SetPaintScaling(C.Scaling);
        EXPECT_EQ(L.DisplayFlags(), C.Flags);
    }
}

// Owner draw: off, the list answers 1 and fires nothing; on, it answers -100 (with or without
// a handler) and draws nothing of the item itself.
TEST(PixImgList, OwnerDrawRequests) {
    TListOnForm F(2);
    int Fired = 0;
    const TRect R(1, 2, 3, 4);
    EXPECT_EQ(F.List->OwnerDrawItem(0, 0, R, R), PIX_SUCCESS);
    F.List->SetOwnerDrawItems(true);
    EXPECT_EQ(F.List->OwnerDrawItem(0, 0, R, R), PIX_OWNERDRAW_DONE);
    F.List->OnOwnerDrawItemEvent = [&](int32_t, HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t) { ++Fired; };
    // The handler stays attached, so the count of 0 shows that the switch decides and not the
    // presence of a handler.
    F.List->SetOwnerDrawItems(false);
    F.PaintNow();
    EXPECT_EQ(Fired, 0);
}

TEST(PixImgList, OwnerDrawPaintsOnlyWhatTheHandlerDraws) {
    TListOnForm F(22);
    F.List->SetBackColor(static_cast<TColor>(0xFFFFFF));
    F.List->SetOwnerDrawItems(true);
    std::vector<int32_t> Drawn;
    // The handler gets the picture area first and the whole cell after it, both in window
    // positions that match ItemRect and ItemBackRect.
    F.List->OnOwnerDrawItemEvent = [&](int32_t Index, HDC DC, int32_t L, int32_t T, int32_t R, int32_t B, int32_t BL,
                                       int32_t BT, int32_t BR, int32_t BB) {
        Drawn.push_back(Index);
        EXPECT_EQ(TRect(L, T, R, B), F.List->ItemRect(Index));
        EXPECT_EQ(TRect(BL, BT, BR, BB), F.List->ItemBackRect(Index));
        // Draws one cell and leaves the others alone, so the pixels checked below tell drawn cells
        // from untouched ones.
        if (Index == 1) {
            const HBRUSH Green = CreateSolidBrush(0x00FF00);
            const TRect Cell(BL, BT, BR, BB);
            FillRect(DC, Cell, Green);
            DeleteObject(Green);
        }
    };
    F.PaintNow();
    // Two rows and a part of the third show: only their cells are asked for.
    EXPECT_EQ(Drawn, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(F.Pixel(F.Centre(1).X, F.Centre(1).Y), 0x00FF00u);
    // Item 0 was left undrawn, so its centre shows the list's white back colour and neither its
    // picture nor the item background.
    EXPECT_EQ(F.Pixel(F.Centre(0).X, F.Centre(0).Y), 0xFFFFFFu);
}

// Each list answers its own owner-draw requests: a second list on the form keeps owner draw,
// also after the first is gone.
TEST(PixImgList, SecondListKeepsOwnerDraw) {
    TListOnForm F(2);
    auto* Second = new TPixImgList(F.Form.get());
    Second->SetParent(F.Form.get());
    Second->SetBounds(200, 0, 150, 150);
    Second->SetItemWidth(40);
    Second->SetItemHeight(40);
    TBitmapHandleRecord B = SolidPage(4, 4, 0);
    Second->Insert(&B, "x", nullptr);
    Pix_FreeBitmap(&B);
    int FirstFired = 0, SecondFired = 0;
    F.List->SetOwnerDrawItems(true);
    Second->SetOwnerDrawItems(true);
    F.List->OnOwnerDrawItemEvent = [&](int32_t, HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t) { ++FirstFired; };
    Second->OnOwnerDrawItemEvent = [&](int32_t, HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t) { ++SecondFired; };
    F.PaintNow();
    Second->Invalidate();
    UpdateWindow(Second->Handle());
    // Each count equals the number of items in that list, two and one, so neither list answered
    // for the other.
    EXPECT_EQ(FirstFired, 2);
    EXPECT_EQ(SecondFired, 1);
    // F.List dangles from here on, so nothing below may use it or the helpers of F that do.
    delete F.List;
    Second->Invalidate();
    UpdateWindow(Second->Handle());
    EXPECT_EQ(SecondFired, 2);
}

// Ten thousand items: a paint asks only for the cells that show.
TEST(PixImgList, PaintsOnlyVisibleCellsOfManyItems) {
    // That makes 2500 rows, so asking for every cell would show at once in the count.
    TListOnForm F(10000);
    F.List->SetOwnerDrawItems(true);
    std::vector<int32_t> Drawn;
    F.List->OnOwnerDrawItemEvent = [&](int32_t Index, HDC, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t) { Drawn.push_back(Index); };
    F.List->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    F.PaintNow();
    ASSERT_FALSE(Drawn.empty());
    // Sixteen is four rows of four, a loose limit: at the bottom, 102 pixels show two full rows
    // and the end of a third.
    EXPECT_LE(Drawn.size(), 16u);
    EXPECT_EQ(Drawn.back(), 9999);
}

TEST(PixImgListGrid, IndexAtAndVisibleRange) {
    TPixImgListGrid G;
    G.ItemWidth = G.ItemHeight = 40;
    // (190 - 5) / 45 gives four cells, and the 5 pixels left over belong to none.
    G.ClientWidth = 190;
    G.ClientHeight = 100;
    G.Count = 10;
    EXPECT_EQ(G.CellsAcross(), 4);
    // A cell covers 5 to 44 and the next starts at 50, so 4 and 45 both miss. (100, 100) falls in
    // the place of item 10, which does not exist, and 186 lies beyond the fourth column.
    const std::pair<TPoint, int32_t> Hits[] = {{{5, 5}, 0},   {{4, 5}, -1},  {{44, 44}, 0}, {{45, 10}, -1},
                                                {{50, 50}, 5}, {{140, 50}, 7}, {{100, 50}, 6}, {{60, 100}, 9},
                                                {{100, 100}, -1}, {{186, 10}, -1}};
    for (auto [P, Index] : Hits) EXPECT_EQ(G.IndexAt(P, 0), Index) << P.X << "," << P.Y;
    // Scrolling adds to the point: 10 + 45 = 55 lies in the second row, which starts with item 4.
    EXPECT_EQ(G.IndexAt(TPoint(10, 10), 45), 4);
    int32_t First, Last;
    // Last is one past the final item showing. Three rows would reach 12, but it is held at the
    // count of 10.
    G.VisibleRange(0, First, Last);
    EXPECT_EQ(First, 0);
    EXPECT_EQ(Last, 10);
    G.Count = 100;
    G.VisibleRange(92, First, Last);  // rows 2 to 4 (partly); row 1 ends at 90
    EXPECT_EQ(First, 8);
    EXPECT_EQ(Last, 20);
    // Row 1 covers 50 to 89, so at 90 it is just out of view. At 89 its last line still shows, and
    // the range starts with item 4.
    G.VisibleRange(90, First, Last);
    EXPECT_EQ(First, 8);
    G.VisibleRange(89, First, Last);
    EXPECT_EQ(First, 4);
    // Item 0 lies above the view, so the list scrolls back to its top. Item 24 is in row 6, which
    // ends at 6 x 45 + 45 = 315; with 5 of spacing that is 320, less the height of 100 gives 220.
    EXPECT_EQ(G.PosShowing(0, 92), 0);
    EXPECT_EQ(G.PosShowing(24, 0), 6 * 45 + 50 - 100);
}

// A notch of the wheel scrolls a row; each tells OnScroll.
TEST(PixImgList, WheelScrollsByRows) {
    TListOnForm F(22);
    int Told = 0;
    F.List->OnScroll = [&](TObject*) { ++Told; };
    // Positions add up from one step to the next: 45, then two rows more to 135, then one row back
    // to 90. The double notch arrives as one message and tells OnScroll once.
    const std::pair<int16_t, int32_t> Notches[] = {{-WHEEL_DELTA, 45}, {-2 * WHEEL_DELTA, 135}, {WHEEL_DELTA, 90}};
    for (auto [Delta, Pos] : Notches) {
        // The turn travels in the upper 16 bits of the first parameter. The cast to WORD keeps a
        // negative turn from spreading beyond them.
        SendMessage(F.List->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELPARAM(0, static_cast<WORD>(Delta))), 0);
        EXPECT_EQ(F.List->ScrollPos(), Pos) << Delta;
    }
    EXPECT_EQ(Told, 3);
}

// The caption band holds one line of the control's font; without captions the picture takes
// the whole cell less its margin.
TEST(PixImgList, CaptionBandFollowsTheFont) {
    TListOnForm F(1);
    const int32_t Small = F.List->ItemRect(0).Height();
    TFont Big;
    Big.SetHeight(-20);
    F.List->SetFont(&Big);
    const int32_t Large = F.List->ItemRect(0).Height();
    // A taller font takes its height from the picture area, because the cell itself stays at 40
    // pixels.
    EXPECT_LT(Large, Small - 5);
    F.List->SetDisplayItemText(false);
    EXPECT_EQ(F.List->ItemRect(0), TRect(8, 8, 42, 42));
}

// Dragging the thumb reaches positions beyond the 16 bits a scroll message carries.
TEST(PixImgList, ThumbTrackingReachesFarPositions) {
    // 2500 rows are 112505 pixels high, so 100000 is a real position and lies above 65535, the
    // most that 16 bits hold.
    TListOnForm F(10000);
    QScrollBar* Bar = nullptr;
    for (QScrollBar* B : F.List->Widget()->findChildren<QScrollBar*>())
        if (B->orientation() == Qt::Vertical) Bar = B;
    ASSERT_NE(Bar, nullptr);
    Bar->setSliderPosition(100000);
    // Reports the move as a user's drag would, so the list takes the position from the bar itself.
    Bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(F.List->ScrollPos(), 100000);
    // 100000 / 45 is 2222 whole rows, and four items in each make 8888, the first item of the row
    // under the point.
    EXPECT_EQ(F.List->Grid().IndexAt(TPoint(10, 10), F.List->ScrollPos()), 100000 / 45 * 4);
}

// ---- Drag and drop between lists ----

// An item dragged from another list is appended with its picture and caption; its user data
// comes along only while the drag that made it runs.
TEST(PixImgListDragDrop, DroppedItemIsAppendedWithPictureCaptionAndUserData) {
    TListOnForm F(1);
    TDragLog Log;
    Log.Attach(*F.List);
    int Marker = 0;
    TBitmapHandleRecord B = SolidPage(6, 4, 0x00FF00);
    // The caption has letters outside ASCII, written as UTF-8 bytes, to show that they survive the
    // trip.
    const auto Mime = PixListItemDragData(B, "Sunset \xC3\xA9t\xC3\xA9", &Marker).ToMimeData();
    Pix_FreeBitmap(&B);
    // Off: the list takes no drop.
    EXPECT_EQ(DropOn(*F.List, *Mime, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(F.List->Count(), 1);

    F.List->SetEnableOLEDragMethod(true);
    // With both actions offered the list takes the move. Further down just a copy is offered, and
    // it takes that.
    EXPECT_EQ(DropOn(*F.List, *Mime, Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
    // The log was not cleared after the refused drop, so these three entries also show that the
    // refusal logged nothing.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "over", "complete"}));
    EXPECT_EQ(Log.At, TPoint(7, 9));
    ASSERT_EQ(F.List->Count(), 2);
    TPixImageListItem* Item = F.List->Item(1);
    EXPECT_EQ(Item->Text(), "Sunset \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Item->Data(), &Marker);
    ASSERT_NE(Item->Bitmap(), nullptr);
    EXPECT_EQ(Item->Bitmap()->Width, 6);
    // Row 2, fourth pixel, second byte: the green part of a green picture.
    EXPECT_EQ(PixBitmapRow(*Item->Bitmap(), 2)[3 * 3 + 1], 0xFF);
    EXPECT_EQ(F.List->LastError(), PIX_SUCCESS);

    // Once the drag is over the address is gone: the same bytes bring no user data.
    PixEndListItemDrag();
    EXPECT_EQ(DropOn(*F.List, *Mime, Qt::CopyAction), Qt::CopyAction);
    ASSERT_EQ(F.List->Count(), 3);
    EXPECT_EQ(F.List->Item(2)->Data(), nullptr);
    EXPECT_EQ(F.List->Item(2)->Text(), "Sunset \xC3\xA9t\xC3\xA9");
}

// Anything but a list item of this program is refused without a change or a complete event.
TEST(PixImgListDragDrop, ForeignAndDamagedDropsAreRefused) {
    TListOnForm F(1);
    F.List->SetEnableOLEDragMethod(true);
    TDragLog Log;
    Log.Attach(*F.List);
    TBitmapHandleRecord B = SolidPage(6, 4, 0x00FF00);
    const std::string Good = PixListItemDragData(B, "abc", nullptr).GetFormat(PixListItemDragFormat());
    const std::string Picture = PixDragBytes(B);
    Pix_FreeBitmap(&B);
    // Ends the drag that making the sample data began, so that none is running while the drops are
    // tried.
    PixEndListItemDrag();
    const QString ItemType = QString::fromStdString(ClipboardFormatMimeType(PixListItemDragFormat()));
    std::string CaptionTooLong = Good;
    CaptionTooLong[16] = '\x7F';  // the caption's length runs past the end
    std::vector<std::unique_ptr<QMimeData>> Drops;
    // Four damaged items: cut to 23 bytes, one byte short, a caption length that is too large, and
    // other leading bytes before an intact rest.
    for (const std::string& Bytes : {Good.substr(0, 23), Good.substr(0, Good.size() - 1), CaptionTooLong,
                                     std::string("LVXITEM2") + Good.substr(8)}) {
        Drops.push_back(std::make_unique<QMimeData>());
        Drops.back()->setData(ItemType, ToQBytes(Bytes));
    }
    Drops.push_back(std::make_unique<QMimeData>());
    Drops.back()->setData(PixMime(), ToQBytes(Picture));  // an image control's picture, not an item
    Drops.push_back(std::make_unique<QMimeData>());
    Drops.back()->setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    // Counted after the samples are built, so a picture left behind by a refused drop would show
    // at the end.
    const size_t Live = PixLiveBitmapCount();
    for (const auto& M : Drops) {
        SCOPED_TRACE(&M - Drops.data());
        Log.Events.clear();
        EXPECT_EQ(DropOn(*F.List, *M, Qt::CopyAction), Qt::IgnoreAction);
        // The list is told of the drag coming in and moving over it, but a drop it cannot use
        // brings no "complete".
        EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "over"}));
        EXPECT_EQ(F.List->Count(), 1);
    }
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

// A move with the left button held (and not the right) drags when dragging is on, the list
// allows one selected item and one is selected; the move then goes no further. Otherwise a move
// is a move.
TEST(PixImgListDragDrop, MoveWithTheLeftButtonStartsADragOnlyWhenItMay) {
    struct TCase {
        const char* Name;
        bool Enabled;
        int32_t Mode;
        bool Select;
        WPARAM Keys;
        bool Drags;
    };
    // The first row meets every condition, and each later row breaks one of them, so a failure
    // points to the condition that is not honoured.
    const TCase Cases[] = {
        {"drags", true, 1, true, MK_LBUTTON, true},
        {"dragging off", false, 1, true, MK_LBUTTON, false},
        {"several selectable", true, 2, true, MK_LBUTTON, false},
        {"nothing selected", true, 1, false, MK_LBUTTON, false},
        {"no button", true, 1, true, 0, false},
        {"both buttons", true, 1, true, MK_LBUTTON | MK_RBUTTON, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TListOnForm F(3);
        F.List->SetAllowSelection(C.Mode);
        // Selects before dragging is switched on. Click sends no move, so it cannot start a drag
        // itself.
        if (C.Select) F.Click(F.Centre(2));
        F.List->SetEnableOLEDragMethod(C.Enabled);
        F.List->SetEnableMethodErrors(false);
        int Moves = 0;
        F.List->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++Moves; };
        // The point lies over item 0 while item 2 is the selected one: the selection decides
        // whether a drag starts, not the item under the mouse.
        F.List->Perform(WM_MOUSEMOVE, C.Keys, MAKELPARAM(30, 20));
        // A move that starts a drag is kept from OnMouseMove, and any other reaches it once.
        EXPECT_EQ(Moves, C.Drags ? 0 : 1);
        EXPECT_EQ(F.List->LastError(), PIX_SUCCESS);
        EXPECT_EQ(F.List->Count(), 3);
    }
}
