// The organizer's two reports: the list of every album and play list with their entries, and the
// picture report of one photo album. What a report prints is copied from the Organize page's tree
// on the GUI thread (TOrganizerReport); the print thread (TPrintJobThread) then lays it out and
// prints it on a print job of its own, so the window keeps answering while pictures are decoded
// and pages are sent.
#pragma once

#include <atomic>
#include <string>
#include <vector>

class TPrintJob;
class TTreeView;

// One printed line of the organizer: a heading (level 0), a list (1) or an entry (2) with its
// record's fields (a heading has only its text, in Name).
struct TReportRow {
    int Level = 0;
    std::string Name;
    std::string Desc;
    std::string Path;
};

struct TOrganizerReport {
    enum TKind { ListReport, AlbumReport };
    TKind Kind = ListReport;
    // The document's title, printed centred in every page header.
    std::string Title;
    // The installed family standing for the caption label's face, and its style; sizes are the
    // report's own.
    std::string FontName;
    bool Bold = false;
    bool Italic = false;
    // The date and time the header shows.
    std::string Date;
    std::string Time;
    // The list report: every node in display order. The album report: the album's entries.
    std::vector<TReportRow> Rows;
};

// The names of the photo albums (the lists under the heading whose text begins with "P"), in
// the tree's order.
std::vector<std::string> PhotoAlbumNames(TTreeView* Tree);
// The list report of the tree.
std::vector<TReportRow> ListReportRows(TTreeView* Tree);
// The entries of the photo album named Album (without regard to case); none when it is gone.
std::vector<TReportRow> AlbumReportRows(TTreeView* Tree, const std::string& Album);

// Prints Report on Job (begun) and ends the document; Stop is polled between rows and pictures
// and aborts the job. "" when the document was finished, otherwise why not.
std::string PrintOrganizerReport(const TOrganizerReport& Report, TPrintJob& Job, const std::atomic<bool>& Stop);
