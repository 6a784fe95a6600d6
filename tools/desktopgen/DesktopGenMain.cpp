// lumivex_desktopgen <program's full path> <output file>
// Writes the program's desktop entry, with the MIME types of the files it opens.
#include "DesktopEntry.h"

#include "rtl/FileUtils.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lumivex_desktopgen <program's full path> <output file>\n";
        return 2;
    }
    const QCoreApplication App(argc, argv);
    try {
        const std::vector<std::string> Types = ProgramMimeTypes();
        if (std::find(Types.begin(), Types.end(), "image/jpeg") == Types.end())
            throw std::runtime_error("the shared MIME database does not know JPEG pictures (install shared-mime-info)");
        AtomicWriteFile(argv[2], DesktopEntryText(argv[1], Types));
    } catch (const std::exception& E) {
        std::cerr << "lumivex_desktopgen: " << E.what() << "\n";
        return 1;
    }
    return 0;
}
