// Faults the thread check must always report, one planted per run: the program's argument names
// it, the checker's report ends the program (halt_on_error), and each test passes only on its
// kind of report naming the planted function. The GUI thread's side of each fault runs from a
// timer's call in Qt's event loop, as the GUI thread's side of every hand-off of ours does: a
// suppression dropping every report with a frame in Qt or GLib hides it, and so does the option
// to ignore noninstrumented modules, with which the runtime drops every report raised inside an
// intercepted call (a lock, an unlock, a delete) because it takes this program for uninstrumented.
// A race:, deadlock: or mutex: line naming any library makes every run fail before planting: the
// planted faults themselves only catch lines that hide Qt's or our own frames.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A plain race: an int written without any order by a thread of ours and by the timer's call.
int Shared = 0;

[[gnu::noinline]] void RaceWorker() { Shared = 1; }

[[gnu::noinline]] void RaceOnTimer() { Shared = 2; }

void PlantRace() {
    std::thread Worker(RaceWorker);
    RaceOnTimer();
    Worker.join();
    std::printf("shared %d\n", Shared);  // read, so that neither write is left out
}

// Two locks taken in both orders, one after the other: no deadlock happens, the order is the fault.
std::mutex First;
std::mutex Second;

[[gnu::noinline]] void LockFirstThenSecond() {
    std::lock_guard<std::mutex> A(First);
    std::lock_guard<std::mutex> B(Second);
}

[[gnu::noinline]] void LockSecondThenFirst() {
    std::lock_guard<std::mutex> B(Second);
    std::lock_guard<std::mutex> A(First);
}

void PlantLockOrder() {
    std::thread(LockFirstThenSecond).join();
    LockSecondThenFirst();
}

// A thread deleting an object that the timer's call has read, with nothing ordering the two
// (a relaxed flag only keeps the read first, so no memory is read once freed).
struct TObject {
    int Value = 1;
};

std::atomic<bool> ReadDone{false};

[[gnu::noinline]] void DeleteAfterRead(TObject* Object) {
    while (!ReadDone.load(std::memory_order_relaxed)) std::this_thread::yield();
    delete Object;
}

[[gnu::noinline]] int ReadBeforeDelete(const TObject* Object) {
    const int Value = Object->Value;
    ReadDone.store(true, std::memory_order_relaxed);
    return Value;
}

void PlantDelete() {
    auto* Object = new TObject;
    std::thread Worker(DeleteAfterRead, Object);
    const int Value = ReadBeforeDelete(Object);
    Worker.join();
    std::printf("read %d\n", Value);
}

// A lock taken by a thread that ends holding it, and unlocked by the timer's call.
std::mutex Held;

[[gnu::noinline]] void LockAndLeave() { Held.lock(); }

[[gnu::noinline]] void UnlockOnTimer() { Held.unlock(); }

void PlantUnlock() {
    std::thread(LockAndLeave).join();
    UnlockOnTimer();
}

// What makes the suppression file TSAN_OPTIONS names unfit for the check: its race:, deadlock:
// and mutex: lines that name a library (with "lib" or ".so" in it) rather than a function, or
// that there is no such file.
QStringList SuppressionFaults() {
    static const QRegularExpression Name(QStringLiteral("(?:^|[ :])suppressions=([^ :]+)"));
    QFile File(Name.match(QString::fromLocal8Bit(std::getenv("TSAN_OPTIONS"))).captured(1));
    if (!File.open(QIODevice::ReadOnly)) return {QStringLiteral("no suppression file in TSAN_OPTIONS")};
    static const QRegularExpression Library(QStringLiteral("^\\s*(?:race|deadlock|mutex):\\S*(?:lib|\\.so)"));
    QStringList Faults;
    for (const QByteArray& Line : File.readAll().split('\n'))
        if (Library.match(QString::fromUtf8(Line)).hasMatch())
            Faults << QStringLiteral("a library, not a function: ") + QString::fromUtf8(Line);
    return Faults;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    const std::map<std::string, std::function<void()>> Kinds{
        {"race", PlantRace}, {"lock_order", PlantLockOrder}, {"delete", PlantDelete}, {"unlock", PlantUnlock}};
    const auto Kind = argc == 2 ? Kinds.find(argv[1]) : Kinds.end();
    if (Kind == Kinds.end()) {
        std::fprintf(stderr, "usage: %s race|lock_order|delete|unlock\n", argv[0]);
        return 2;
    }
    if (const QStringList Faults = SuppressionFaults(); !Faults.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(Faults.join(QLatin1Char('\n'))));
        return 1;
    }
    QTimer::singleShot(0, &App, [&] {
        Kind->second();
        App.quit();
    });
    return App.exec();
}
