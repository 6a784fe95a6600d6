// The program's composition: the collection features (src/collections) connected to the main
// window, which knows none of them.
#pragma once

// Makes every main form made from now on connect the slide show builder and preview, the
// organizer with its reports, distribution and the mail, address book and internet windows.
// Called once before the first main form is made; a second call changes nothing.
void ConnectCollectionFeatures();
