// The printing behind PrintJob.h: made by the print module (module/, built apart as
// liblumivex_print.so beside the executable), which holds everything that calls Qt Print
// Support, so the program opens Qt Print Support at its first printer question, not at its start.
#pragma once

#include "platform/print/PrintJob.h"

#include <QRect>

#include <string>
#include <vector>

// One document on a printer or into a PDF file, set up from the job's settings.
class IPrintDocument {
public:
    virtual ~IPrintDocument() = default;
    // False when the printer or the file cannot be opened.
    virtual bool Begin() = 0;
    virtual QPainter& Painter() = 0;
    virtual int Resolution() const = 0;
    // The printable area and the paper, in dots on the paper.
    virtual QRect PageRect() const = 0;
    virtual QRect PaperRect() const = 0;
    virtual bool NewPage() = 0;
    // Finish the begun document; Abort drops it (a PDF file being written is removed): true when
    // nothing of it reaches the paper, false when the printer was handed the pages begun and
    // cannot take them back.
    virtual bool End() = 0;
    virtual bool Abort() = 0;
};

class IPrintSystem {
public:
    virtual ~IPrintSystem() = default;
    virtual std::vector<std::string> PrinterNames() const = 0;
    virtual int DefaultPrinterIndex() const = 0;
    virtual IPrintDocument* NewDocument(const TPrintSettings& Settings) const = 0;
    virtual bool RunPrintDialog(TPrintSettings& Settings, bool SetupOnly, int& FromPage, int& ToPage,
                                const TPrintDialogPlace& Place) const = 0;
};

// The module's factory: the one print system.
using TPrintSystemFactory = const IPrintSystem*();
inline constexpr char PrintModuleName[] = "liblumivex_print.so";
inline constexpr char PrintSystemName[] = "PrintSystem";
