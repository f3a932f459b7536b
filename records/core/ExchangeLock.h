#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps the exports and imports of one folder from meeting: a marker file
// that the export or import creates exclusively in the folder and holds for
// its whole run, also where the folder is shared between machines and the
// system's file locks do not reach the other machine.
//
// The marker names its desk: machine, host name, boot, process and the time
// that process started, a token of its own, and a refresh time and count that
// a thread rewrites every second while the marker is held. A marker that
// another desk finds is that desk's work under way as long as
//  - on the same machine since the same boot, where the system tells which
//    processes run: the process that made it still runs (the same process id
//    started at the same time);
//  - otherwise (another machine; another boot id, which a desk cloned from
//    this one's system image also has; a system that does not tell): it is
//    refreshed while the finder waits, or it was refreshed (by its own clock)
//    less than a minute ago.
// Otherwise the desk that made it is gone. An export that did not end leaves
// its marker: the files may then mix two exports, and the marker is the sign
// that the import refuses them until an export runs to its end. A failed
// export that could not put the old files back leaves it on purpose, and one
// that took such a marker over replaces it in place, so that the sign never
// goes before an export ends. An old file that could be kept only under the
// program's temporary name is named in the marker, which then stays (and the
// start-up clean-up leaves the folder's temporaries) until the user took it.
//
// The marker's name is not one of the program's temporaries: the start-up
// clean-up never takes it, and it leaves the export's temporaries in a folder
// that holds one.
class ExchangeLock {
public:
    enum class Kind {
        Export,
        Import
    };
    enum class Outcome {
        Held,
        InUse,        // another desk's export or import is under way
        Unfinished,   // an import found the marker of an export that did not end
        Failed        // the marker cannot be made: errorString() says why
    };

    // What a marker says.
    struct Marker {
        Kind kind = Kind::Export;
        QString machine;   // the machine's unique id; empty where the system has none
        QString host;      // the host name
        QString boot;      // the boot's unique id
        qint64 pid = 0;
        qint64 started = 0;   // the process's start, in the system's ticks since the boot
        QString token;
        bool unfinished = false;   // left on purpose by an export whose files mix two exports
        qint64 refreshed = 0;      // milliseconds since 1970 (UTC), by the writer's clock
        qint64 count = 0;
        QStringList kept;   // old files kept under temporary names for the user (names in the folder)

        // This process's marker of the kind, with a new token.
        static Marker own(Kind kind);
        QByteArray toText() const;
        // False for a text that is not a marker (cut short, or not the program's).
        static bool parse(const QByteArray &text, Marker &marker);
    };

    // ".tersolins-exchange-lock".
    static const char *const FileName;
    static QString markerPath(const QString &folder);

    ExchangeLock(const QString &folder, Kind kind);
    // Gives the marker up: removes it, or leaves it marked unfinished (keepUnfinished).
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock &) = delete;
    ExchangeLock &operator=(const ExchangeLock &) = delete;

    // Creates the marker. One that another desk holds is waited for briefly;
    // one whose desk is gone is taken over, except that an import leaves the
    // marker of an export that did not end in place and answers Unfinished.
    Outcome acquire();
    // The marker is still this one's (another desk may have judged a desk
    // frozen for long as gone and taken the folder over).
    bool stillHeld() const;
    // The export leaves the marker when it ends: the files do not come from one export.
    void keepUnfinished() { m_keepUnfinished = true; }
    // An old file that stays under a temporary name (path) for the user: the
    // marker names it and stays as long as the file is there.
    void keepForUser(const QString &path);
    // The export replaced all four files: its marker goes, also one that it
    // took over from an export that did not end, unless an old file kept for
    // the user is still there.
    void finished();

    // The host named by the marker that made acquire() answer InUse or Unfinished.
    QString otherHost() const { return m_otherHost; }
    QString folder() const { return m_folder; }
    QString errorString() const { return m_error; }

    // The times of the rules above (for tests): how long a marker in use is
    // waited for, how often a held marker is refreshed, and how old another
    // machine's marker must be to count as left by a desk that is gone.
    static void setTimes(std::chrono::milliseconds wait, std::chrono::milliseconds refresh, std::chrono::milliseconds stale);
    static void resetTimes();

    // True when the desk that made the marker is gone: a marker left
    // unfinished; on this machine since this boot, when its process no longer
    // runs; otherwise, when it was not refreshed for longer than stale before
    // now (milliseconds since 1970). A marker of another machine that is being
    // refreshed is live whatever the clocks say: acquire() looks for that first.
    static bool isLeftBehind(const Marker &marker, qint64 now, std::chrono::milliseconds stale);

private:
    enum class Creation {
        Made,
        Exists,
        Failed
    };

    Creation create();
    Creation createWhole(const QByteArray &text);
    bool takeOver(const QByteArray &seen);
    bool holdFile();
    void writeMarker();
    void refreshLoop();
    void release();

    QString m_folder;
    QString m_path;
    Kind m_kind;
    Marker m_marker;
    QFile m_file;   // the marker, open while held
    bool m_held = false;
    bool m_keepUnfinished = false;
    bool m_setUnfinished = false;   // taken over from an export that did not end
    bool m_readOnly = false;        // an import from a folder that this desk cannot write
    QString m_error;
    QString m_otherHost;

    std::thread m_refresher;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};
