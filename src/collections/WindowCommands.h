// The collection windows on the main form: the mail, address book and internet commands, and
// the internet window's share of the main form's picture loading and close.
#pragma once

class TLumivex1;

// Hands "Send Pictures etc.", "Receive EMail" with the mail button, "EMail Address Book" and
// "Get Pictures and Media on the Internet" to their windows, and sets Form's hooks that the
// internet window follows (an address's picture arrived or failed, the close).
void ConnectCollectionWindows(TLumivex1& Form);
