// Event types of the component framework: shift state, mouse buttons and the std::function
// signatures of mouse, key and close events. Every event passes its sender first; parameters
// a handler may change (a key, a veto, a close action) are passed by reference.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Object.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };

// A small set of TShiftStateItem values.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(std::initializer_list<TShiftStateItem> Items) {
        for (TShiftStateItem I : Items) FBits |= Bit(I);
    }
    constexpr bool Contains(TShiftStateItem I) const { return (FBits & Bit(I)) != 0; }
    constexpr TShiftState& Include(TShiftStateItem I) { FBits |= Bit(I); return *this; }
    constexpr TShiftState& Exclude(TShiftStateItem I) { FBits &= static_cast<uint8_t>(~Bit(I)); return *this; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    friend constexpr TShiftState operator+(TShiftState A, TShiftState B) { A.FBits |= B.FBits; return A; }
    friend constexpr TShiftState operator*(TShiftState A, TShiftState B) { A.FBits &= B.FBits; return A; }
    friend constexpr TShiftState operator-(TShiftState A, TShiftState B) {
        A.FBits &= static_cast<uint8_t>(~B.FBits);
        return A;
    }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
    static constexpr uint8_t Bit(TShiftStateItem I) { return static_cast<uint8_t>(1u << I); }
    uint8_t FBits = 0;
};

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// What happens to a form when it closes.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Shift state from the key-state bits of a mouse message's WParam (MK_*) and the keyboard.
TShiftState KeysToShiftState(WORD Keys);
// Shift state from the key data of a key message (the Alt bit) and the keyboard.
TShiftState KeyDataToShiftState(LPARAM KeyData);
