/*
 * Holds the help index and the two lookups that go with it, both blind to the case of ASCII
 * letters. HelpTopics supplies titles paired with page file names; MatchTopic turns typed first
 * letters into a row number; FindHelpFile turns a page's path into the spelling the file has on
 * disk. The lookups share one comparison and keep no state between calls. The only lasting data is
 * the topic table, built once and then read only.
 */
#include "app/HelpTopics.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Changes only the 26 letters A to Z, whatever the locale: 'Q' is 81, and 81 - 65 + 97 gives 113,
// 'q'. Bytes outside ASCII pass unchanged, so the parts of a UTF-8 character are never altered,
// and accented letters must match exactly, case included.
char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// Whole-string equality, not a prefix test. A caller that wants a prefix cuts the longer string
// first, as MatchTopic does. Two empty strings are equal.
bool SameIgnoringCase(std::string_view A, std::string_view B) {
    // The lengths must be compared first: std::equal gets no end for B and would read past it if A
    // were longer.
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return AsciiLower(X) == AsciiLower(Y); });
}

}  // namespace

// The table is built on the first call and lives until the process ends, so callers may keep the
// reference and the literal pointers in its rows. Order matters in two ways: the help window lists
// the rows as they stand here and uses a row's number to find its page, and MatchTopic returns the
// first title that fits, so a title placed earlier wins over a later one with the same first
// letters.
const std::vector<THelpTopic>& HelpTopics() {
    // Each page is a bare file name; ShowHelpPage puts the help folder in front. Several titles
    // may share a page. Spelling differs in case between rows, as in "Index.htm" for Contents and
    // "index.htm" for Table of Contents, so on a case-sensitive file system the page needs a
    // lookup such as FindHelpFile. A new row needs both strings, as neither pointer is checked for
    // null.
    static const std::vector<THelpTopic> Topics = {
        {"About Lumivex", "About Lumivex.HTM"},
        {"Adding Geometric Shapes to a Picture", "adding object shapes to an image.htm"},
        {"Adding Text to Pictures", "Adding Text to Pictures and Images.htm"},
        {"Altering a Picture or Image", "Altering a Picture or Image.htm"},
        {"Altering Picture or Image Colors", "Altering Picture and Image Colors.htm"},
        {"Apply Effects to an Image", "Altering a Picture or Image.htm"},
        {"Apply Spacial Filters to an Image", "Altering a Picture or Image.htm"},
        {"AVI Files", "Playing Multimedia Files.htm"},
        {"Batch Conversion of Files", "Converting a Batch of Files.htm"},
        {"Brightness", "Altering Picture and Image Colors.htm"},
        {"Changing Picture Areas", "Copying Pictures and Selecting Areas.htm"},
        {"Collapse Folders Expansion", "Collapse Folders.htm"},
        {"Color Changes", "Altering Picture and Image Colors.htm"},
        {"Color Saturation", "Altering Picture and Image Colors.htm"},
        {"Computer Networks", "finding multimedia files.htm"},
        {"Contents", "Index.htm"},
        {"Contrast", "Altering Picture and Image Colors.htm"},
        {"Converting to another File Format", "Converting to another Format.htm"},
        {"Copying a batch of Files", "Copying a Batch of Files.htm"},
        {"Copying Picture Areas", "Copying Pictures and Selecting Areas.htm"},
        {"Copying Pictures and Multimedia Files", "Copying Picture and MultimediaFiles.htm"},
        {"Copying Pictures and Selected Picture Areas", "Copying Pictures and Selecting Areas.htm"},
        {"Create a Blank Picture Frame", "Create a Blank Picture Frame.htm"},
        {"Create a New Picture Frame", "Create a Blank Picture Frame.htm"},
        {"Create a New Bitmap", "Create a Blank Picture Frame.htm"},
        {"Create a New Folder", "Creating a New Folder.htm"},
        {"Creating a Picture from other Pictures", "Creating a Picture from many Pictures.htm"},
        {"Createing and Running Slide Shows", "Creating and Running Slide Shows.htm"},
        {"Creating and Unzipping Zip Files", "Creating and Unzipping Zip Files.htm"},
        {"Creating HTML Pages from Pictures", "Creating HTML Pages from Pictures.htm"},
        {"Displaying Pictures and Images", "displaying pictures and multimedia files.htm"},
        {"Distributing Files", "distributing files.htm"},
        {"Drawing on Pictures and Images", "drawing on pictures and images.htm"},
        {"Editing and Viewing Files with other Programs", "loading another program for a file.htm"},
        {"Editing Pictures and Images", "editing pictures and images.htm"},
        {"E-Mail Address Book", "e-mail address list.htm"},
        {"E-Mail Address List", "e-mail address list.htm"},
        {"E-Mail Files over the Internet", "sending files over the internet.htm"},
        {"File Format Conversion", "converting to another format.htm"},
        {"File Properties", "file properties.htm"},
        {"Finding Multimedia Files", "finding multimedia files.htm"},
        {"Finding Pictures and Images", "finding multimedia files.htm"},
        {"Flip an Images", "altering a picture or image.htm"},
        {"Fonts", "adding text to pictures and images.htm"},
        {"Gamma Correct", "altering picture and image colors.htm"},
        {"HTML Pages from Pictures", "creating html pages from pictures.htm"},
        {"Hue", "Altering Picture and Image Colors.htm"},
        {"Image Grey Scale", "Altering Picture and Image Colors.htm"},
        {"Image Half Tone", "Altering Picture and Image Colors.htm"},
        {"Image Hue", "Altering Picture and Image Colors.htm"},
        {"Image/Picture File Print", "printing picture files.htm"},
        {"Installation", "installation of Lumivex.htm"},
        {"Intensity Correct", "Altering Picture and Image Colors.htm"},
        {"Internet Files", "viewing pictures and multimedia on the internet.htm"},
        {"Internet Multimedia", "viewing pictures and multimedia on the internet.htm"},
        {"Internet Pictures", "viewing pictures and multimedia on the internet.htm"},
        {"Internet Videos", "viewing pictures and multimedia on the internet.htm"},
        {"Introduction", "Welcome.htm"},
        {"Invert Color", "Altering Picture and Image Colors.htm"},
        {"LAN", "Select Computer from Network.htm"},
        {"Loading another Program for a File", "Loading another Program for a File.htm"},
        {"M3U Files", "Playing Multimedia Files.htm"},
        {"MAPI Send  File  Function", "Sending Files over the Internet.htm"},
        {"MID Files", "Playing Multimedia Files.htm"},
        {"MP3 Files", "Playing Multimedia Files.htm"},
        {"MPG Files", "Playing Multimedia Files.htm"},
        {"Multiple Sector Window", "Selecting Files for Lumivex.htm"},
        {"Multimedia File Player", "Playing Multimedia Files.htm"},
        {"MultiPicture Viewer Window", "the multipicture viewer window.htm"},
        {"Network of Computers", "Select Computer from Network.htm"},
        {"New Picture Frame", "Create a Blank Picture Frame.htm"},
        {"OLE with Mutimedia Files", "loading another program for a file.htm"},
        {"Pan an Image", "viewing images and pictures.htm"},
        {"Picture and Image Editing", "editing pictures and images.htm"},
        {"Picture File Properties", "file properties.htm"},
        {"Lumivex Options", "setting Lumivex options.htm"},
        {"Picture/Image Viewer Window", "the multipicture viewer window.htm"},
        {"Playing AVI, MID, MPG or MP3 Files", "playing multimedia files.htm"},
        {"Playing Multimedia Files", "playing multimedia files.htm"},
        {"Print Picture/Image Files", "printing picture files.htm"},
        {"Program Options", "setting Lumivex options.htm"},
        {"Properties", "file properties.htm"},
        {"Quick Folder List", "selecting folders fo a quick list.htm"},
        {"Quick View of Pictures in a Folder", "quick view of pictures in a folder.htm"},
        {"Receiving Picture and Files", "receiving pictures.htm"},
        {"Refreshing the File Selection List", "refreshing the file list selection.htm"},
        {"Removing Lumivex from your System", "installation of Lumivex.htm"},
        {"Rename Files", "rename multimedia files.htm"},
        {"Rename Multimedia Files", "rename multimedia files.htm"},
        {"Renaming a Batch of Files", "renaming a batch of files.htm"},
        {"Resize an Image", "Altering a Picture or Image.htm"},
        {"Reverse an Image", "Altering Picture and Image Colors.htm"},
        {"RMI Files", "playing multimedia files.htm"},
        {"Rotate an Image", "Altering a Picture or Image.htm"},
        {"Run the Slide Show Presentation", "run the slide show.htm"},
        {"Saving Multimedia Files", "saving multimedia files.htm"},
        {"Screen Capture", "capture screen.htm"},
        {"Selecting Files for Lumivex", "selecting files for Lumivex.htm"},
        {"Selecting Picture Areas for Editing", "copying pictures and selecting areas.htm"},
        {"Selecting Pictures and Music for the Slide Show", "selecting picture files for the slide show.htm"},
        {"Sending Files over the Internet", "sending files over the internet.htm"},
        {"Set Image Back to Normal", "viewing images and pictures.htm"},
        {"Set Program Colors", "set program colors.htm"},
        {"Set up Folder Quick List", "selecting folders fo a quick list.htm"},
        {"Set Window Colors", "set program colors.htm"},
        {"Setting Program Options", "setting Lumivex options.htm"},
        {"Setting Slide Show Features", "setting slide show transitional features.htm"},
        {"Shapes on a picture", "adding object shapes to an image.htm"},
        {"Shear an Image", "altering a picture or image.htm"},
        {"Slide Show Creation", "creating and running slide shows.htm"},
        {"Slide Show Effects", "setting slide show transitional features.htm"},
        {"Slide Show File", "selecting picture files for the slide show.htm"},
        {"Slide Show Images and Music", "selecting picture files for the slide show.htm"},
        {"Slide Show Picture Timing", "setting slide show transitional features.htm"},
        {"Slide Show Transitional Features", "setting slide show transitional features.htm"},
        {"Slide Shows", "setting slide show transitional features.htm"},
        {"Fit Image to Window", "viewing images and pictures.htm"},
        {"Stretch an Image", "viewing images and pictures.htm"},
        {"Table of Contents", "index.htm"},
        {"Text on Pictures", "adding text to pictures and images.htm"},
        {"ThumbNails", "quick view of pictures in a folder.htm"},
        {"Transitional Effects", "setting slide show transitional features.htm"},
        {"Twain Select and Acquire Files", "twain select and acquire.htm"},
        {"UnInstall Program", "installation of Lumivex.htm"},
        {"Viewer Window", "the multipicture viewer window.htm"},
        {"Viewing Images and Pictures", "viewing images and pictures.htm"},
        {"Viewing Multimedia Files", "playing multimedia files.htm"},
        {"WAV Files", "playing multimedia files.htm"},
        {"Welcome to Lumivex", "welcome.htm"},
        {"Working Folder List", "selecting folders fo a quick list.htm"},
        {"Zoom Image View", "viewing images and pictures.htm"},
    };
    return Topics;
}

// A linear search from the top, so the result depends on the order of Items. With the titles
// above, "co" gives 11 (Collapse Folders Expansion), "con" gives 15 (Contents) and "contr" gives
// 16 (Contrast). The result moves as letters are typed, and Current is handed back untouched when
// they lead nowhere.
int MatchTopic(const std::vector<std::string>& Items, const std::string& Text, int Current) {
    // Empty text goes to the first row. With no rows, 0 would name a row that does not exist, so
    // Current is returned instead.
    if (Text.empty()) return Items.empty() ? Current : 0;
    // An item shorter than Text cannot start with it and is passed over. The others are cut to
    // Text's length for the comparison; the cut is a view into the item, so no title is copied.
    for (size_t I = 0; I < Items.size(); ++I)
        if (Items[I].size() >= Text.size() && SameIgnoringCase(std::string_view(Items[I]).substr(0, Text.size()), Text))
            return static_cast<int>(I);
    // Typing "contrx" after "contr" ends here, and a caller that passes its selected row as
    // Current keeps that row.
    return Current;
}

// Only the last part of Path is matched loosely; the folders before it must be spelled as they are
// on disk. For "/r/Help/index.htm" with "Index.htm" in that folder, the result is
// "/r/Help/Index.htm". The caller can't tell a missing file from an exact hit by the result, since
// both return Path as given, so it must still expect that opening the file may fail.
std::string FindHelpFile(const std::string& Path) {
    namespace fs = std::filesystem;
    // Passing an error code keeps the file system calls below from throwing their file system
    // errors; a missing or unreadable folder then simply ends the search.
    std::error_code Error;
    const fs::path Wanted(Path);
    // The exact spelling wins, even if the folder also holds names that differ only in case, and
    // it saves reading the folder.
    if (fs::is_regular_file(Wanted, Error)) return Path;
    const std::string Name = Wanted.filename().string();
    // If the folder can't be opened, Error is set and the loop does not start. The name is
    // compared first, so the file type is asked only for entries that fit, and a folder with a
    // fitting name is passed over. The step to the next entry sets or clears Error again, so a
    // failed type query on one entry does not end the search. Directory order is unspecified: if
    // several names differ only in case, any of them may be returned.
    for (fs::directory_iterator It(Wanted.parent_path(), Error), End; !Error && It != End; It.increment(Error))
        if (SameIgnoringCase(It->path().filename().string(), Name) && It->is_regular_file(Error))
            return It->path().string();
    // Reached when no entry fits or the folder can't be read. The wanted name is kept rather than
    // an empty string.
    return Path;
}
