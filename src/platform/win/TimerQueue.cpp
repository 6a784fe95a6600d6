// Repeating timers on the event loop or on the hand-driven clock.
#include "platform/win/TimerQueue.h"

#include "rtl/Clock.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Keeps repeating timers in one map by key and drives them either from Qt timer events or from due
// times that a caller steps through. In hand-driven mode NextDue finds the next tick and FireDue
// runs it; otherwise a single Qt object receives the events and looks up the entry by its Qt id.
// Both paths run the procedure last, since it may remove its own entry.
struct TTimerEntry {
    UINT Interval;
    std::shared_ptr<TTimerProc> Proc;
    // Event loop: the Qt timer's id; hand-driven: 0.
    int QtId = 0;
    // Hand-driven: when it fires next.
    uint64_t Due = 0;
};

class TTimerHost : public QObject {
public:
    void StartQt(TTimerEntry& Entry) {
        // Interval is unsigned; without the cap, a value above 0x7FFFFFFF could turn negative in
        // the cast to int.
        Entry.QtId = startTimer(static_cast<int>(std::min<UINT>(Entry.Interval, 0x7FFFFFFF)));
    }
    void StopQt(TTimerEntry& Entry) {
        if (Entry.QtId != 0)
            killTimer(Entry.QtId);
        Entry.QtId = 0;
    }

protected:
    void timerEvent(QTimerEvent* Event) override;
};

struct TTimerQueue {
    std::map<uint64_t, TTimerEntry> Entries;
    uint64_t NextKey = 1;
    bool Manual = false;
    TTimerHost* Host = nullptr;

    // The event loop's timers live on one object that goes with the application.
    TTimerHost& QtHost() {
        if (!Host) {
            Host = new TTimerHost;
            Host->setParent(QCoreApplication::instance());
            // Clears the pointer when the application deletes its child, so Host does not dangle.
            QObject::connect(Host, &QObject::destroyed, [this] { Host = nullptr; });
        }
        return *Host;
    }
};

TTimerQueue& Queue() {
    static TTimerQueue Instance;
    return Instance;
}

void Run(const std::shared_ptr<TTimerProc>& Proc) {
    // The copy keeps the procedure alive when it stops its own timer.
    const std::shared_ptr<TTimerProc> Keep = Proc;
    (*Keep)();
}

void TTimerHost::timerEvent(QTimerEvent* Event) {
    for (const auto& [Key, Entry] : Queue().Entries) {
        if (Entry.QtId == Event->timerId()) {
            Run(Entry.Proc);
            // Returns at once, because the procedure may have changed the map and the loop's
            // iterator may be gone.
            return;
        }
    }
}

}  // namespace

uint64_t StartTimerProc(UINT Interval, TTimerProc Proc) {
    TTimerQueue& Q = Queue();
    const uint64_t Key = Q.NextKey++;
    TTimerEntry& Entry = Q.Entries[Key];
    // An interval of 0 would leave Due unchanged in FireDue, and the timer would stay due at the
    // same tick.
    Entry.Interval = std::max<UINT>(Interval, 1);
    Entry.Proc = std::make_shared<TTimerProc>(std::move(Proc));
    if (Q.Manual)
        Entry.Due = GetTickCount64() + Entry.Interval;
    else
        Q.QtHost().StartQt(Entry);
    return Key;
}

bool StopTimerProc(uint64_t Key) {
    TTimerQueue& Q = Queue();
    auto It = Q.Entries.find(Key);
    if (It == Q.Entries.end())
        return false;
    if (It->second.QtId != 0)
        Q.QtHost().StopQt(It->second);
    Q.Entries.erase(It);
    return true;
}

namespace TimerQueueImpl {

void SetManual(bool Manual) {
    TTimerQueue& Q = Queue();
    Q.Manual = Manual;
    const uint64_t Ticks = GetTickCount64();
    for (auto& [Key, Entry] : Q.Entries) {
        if (Manual) {
            Q.QtHost().StopQt(Entry);
            // The time already waited is dropped: each timer starts a full interval anew, in
            // either direction.
            Entry.Due = Ticks + Entry.Interval;
        } else {
            Q.QtHost().StartQt(Entry);
        }
    }
}

bool NextDue(uint64_t Limit, uint64_t& Due) {
    bool Found = false;
    for (const auto& [Key, Entry] : Queue().Entries) {
        // Due is compared only once Found is set, so its incoming value does not matter. With
        // timers due at 120 and 150, Limit 130 gives 120.
        if (Entry.Due <= Limit && (!Found || Entry.Due < Due)) {
            Due = Entry.Due;
            Found = true;
        }
    }
    return Found;
}

void FireDue(uint64_t Due) {
    for (auto& [Key, Entry] : Queue().Entries) {
        if (Entry.Due == Due) {
            // Moved on before the run, because Entry may no longer exist afterwards. It counts
            // from the old due time, so ticks do not drift: 100 with interval 50 becomes 150.
            Entry.Due += Entry.Interval;
            Run(Entry.Proc);
            return;
        }
    }
}

}  // namespace TimerQueueImpl
