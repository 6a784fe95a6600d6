// The three bulb buttons that add each file selected in the file list to the slide show, the
// organizer's list or the distribution list while the user browses.
#pragma once

class TKitSpeedButton;
class TLumivex1;

// Switches one feature's automatic adding (its Flag) on or off, with its bulb button's glyph;
// Form's file list selects several files while any feature adds.
void SwitchAutoAdd(TLumivex1& Form, bool& Flag, TKitSpeedButton* Bulb);
