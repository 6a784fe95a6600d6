// Custom drawing of the tree and list views: the notification record a view hands to its
// CustomDrawNotify for every draw stage (control pre-paint and post-paint, item pre-paint and
// post-paint, sub-item stages of a report list), the result flags a handler answers with, and
// the event types of the views' own custom-draw events.
//
// The record's hdc draws into the view at the moment of the notification: what a handler paints
// at a pre-paint stage lies under the view's own drawing (or replaces it when the answer has
// CDRF_SKIPDEFAULT), what it paints at a post-paint stage lies on top. Its rc is in the view's
// client coordinates; the hdc uses the same coordinates. Setting clrText / clrTextBk, or
// selecting another font into hdc and answering CDRF_NEWFONT, changes how the item's text is
// drawn.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>

using DWORD_PTR = uintptr_t;
using UINT_PTR = uintptr_t;

// Notification code of custom drawing.
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);

// Draw stages (dwDrawStage).
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_POSTPAINT = 0x00000002;
inline constexpr DWORD CDDS_PREERASE = 0x00000003;
inline constexpr DWORD CDDS_POSTERASE = 0x00000004;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr DWORD CDDS_SUBITEM = 0x00020000;

// Answers.
inline constexpr LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr LRESULT CDRF_NEWFONT = 0x02;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
inline constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;

// Item states (uItemState).
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_GRAYED = 0x0002;
inline constexpr UINT CDIS_DISABLED = 0x0004;
inline constexpr UINT CDIS_CHECKED = 0x0008;
inline constexpr UINT CDIS_FOCUS = 0x0010;
inline constexpr UINT CDIS_DEFAULT = 0x0020;
inline constexpr UINT CDIS_HOT = 0x0040;
inline constexpr UINT CDIS_MARKED = 0x0080;
inline constexpr UINT CDIS_INDETERMINATE = 0x0100;

struct NMHDR {
    HWND hwndFrom = 0;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    HDC hdc = 0;
    TRect rc;
    DWORD_PTR dwItemSpec = 0; // tree: the node's item handle; list: the item index
    UINT uItemState = 0;
    LPARAM lItemlParam = 0; // tree: the node; list: the item's Data
};

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iSubItem = 0;
};

// The state of a custom-drawn item, as the views' events receive it.
enum TCustomDrawStateItem : uint8_t {
    cdsSelected,
    cdsGrayed,
    cdsDisabled,
    cdsChecked,
    cdsFocused,
    cdsDefault,
    cdsHot,
    cdsMarked,
    cdsIndeterminate
};
class TCustomDrawState {
public:
    constexpr TCustomDrawState() = default;
    constexpr bool Contains(TCustomDrawStateItem I) const { return (FBits & (1u << I)) != 0; }
    constexpr TCustomDrawState& Include(TCustomDrawStateItem I) {
        FBits |= static_cast<uint16_t>(1u << I);
        return *this;
    }
    // The state of CDIS_* bits (bit i of uItemState is item i).
    static constexpr TCustomDrawState FromItemState(UINT ItemState) {
        TCustomDrawState S;
        S.FBits = static_cast<uint16_t>(ItemState & 0x1FF);
        return S;
    }

private:
    uint16_t FBits = 0;
};

enum TCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
