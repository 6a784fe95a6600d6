// A race the thread check must always report: an int written without any order by a thread of
// ours and by a timer's call from Qt's event loop. Were a suppression to drop every report with a
// frame in Qt (or in GLib, which runs Qt's event loop), it would hide this one too, and with it
// every race between a worker and the GUI thread's side of its hand-off.
#include <QCoreApplication>
#include <QTimer>

#include <thread>

namespace {

int Shared = 0;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    std::thread Writer([] { Shared = 1; });
    QTimer::singleShot(0, &App, [&] {
        Shared = 2;
        Writer.join();
        App.quit();
    });
    const int Result = App.exec();
    // Read, so that neither write is left out.
    return Result == 0 && Shared != 0 ? 0 : 1;
}
