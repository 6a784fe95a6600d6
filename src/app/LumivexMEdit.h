// The Image menu's edit, effect and filter commands as one table: each row names the menu entry,
// the imaging dialog that asks for the values with their starting values, and the operation that
// changes the selected area. TLumivex1::RunEditCommand runs every row in the same frame.
#pragma once

#include "app/LumivexM.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class TPixDlgBase;
class TPixImage;

// The dialog component a command shows.
enum class TEditDialog { None, Color, Image, ImgEffect };

// The first line of the message a failed command shows, before the engine's error text.
inline constexpr std::string_view EditErrorApplication = "An error occured in application, \n";
inline constexpr std::string_view EditErrorYourApplication = "An error occured in your application, \n";
inline constexpr std::string_view EditErrorImaging = "An error occured in Imaging Component, \n";

struct TLumivex1::TEditCommand {
    // The component name of the menu entry.
    const char* Name;
    TEditDialog Dialog;
    // The dialog's option flags; bit 0 (the dialog changes the page itself) is added when the
    // command works on the whole picture.
    uint32_t DialogFlags;
    // Gives the dialog its starting values (Area: it shows the selected area) and shows it;
    // answers the dialog's result code. Null for a command without a dialog.
    int32_t (*Show)(TLumivex1& Form, bool Area);
    // The operation with the values the dialog returned, on Work: Image2 holding the selected
    // area, or Image1 for a command without a dialog (a dialog changes Image1 itself).
    void (*Apply)(TLumivex1& Form, TPixImage& Work);
    std::string_view ErrorPrefix = EditErrorApplication;
    // The change's name where the menu's caption is not it (the menu says "Mosiac"); null: the
    // caption's.
    const char* WorkName = nullptr;
};

// What Command's change is called in its progress window and messages: its WorkName, or the
// caption of its menu entry in Form.
std::string EditWorkName(TLumivex1& Form, const TLumivex1::TEditCommand& Command);

// Every command of the table.
std::span<const TLumivex1::TEditCommand> EditCommands();

// The dialog component of Dialog on Form (null for none).
TPixDlgBase* EditDialog(TLumivex1& Form, TEditDialog Dialog);

