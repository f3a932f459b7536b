#pragma once
#include "StagedFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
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
// that process started, a token of its own, and a count that a thread
// rewrites every second while the marker is held. A marker that another desk
// finds is that desk's work under way as long as
//  - on the same machine since the same boot, where the system tells which
//    processes run: the process that made it still runs (the same process id
//    started at the same time), and for a marker of this very process, as
//    long as one of its locks holds it (a marker that a lock of it could
//    not hold or give up keeps none of its later locks out);
//  - otherwise (another machine; another boot id, which a desk cloned from
//    this one's system image also has; a system that does not tell): it
//    changes while the finder watches it for the wait, timed by the finder's
//    own clock. No desk's clock is compared with another's.
// Otherwise the desk that made it is gone, and another desk takes the folder
// over by renaming its own marker over that one. Every desk may read a marker
// (it is made readable to all whatever the umask); one that this desk may not
// read cannot be judged and is refused by name (Unreadable).
//
// Before an export replaces any file, its marker records the four files that
// it is about to put in place (name and identity): an export that is killed,
// or that could not put the old files back, leaves its marker, and the folder
// is mixed when some files are those it put in place and others are not. The
// import refuses only such a folder; the files as an export left them
// untouched, or put there later by the user, are imported. A desk that takes
// such a marker over carries its records on, so that the sign never goes
// before the folder is whole again, and a desk that gives its marker up
// leaves it only while the folder is mixed or an old file kept for the user
// is there. An earlier version's export records no files: its folder is not
// known to be whole until an export puts all four of its own files in place.
// An old file that could be kept only under the program's
// temporary name is named in the marker, which then stays (and the start-up
// clean-up leaves the folder's temporaries) until the user took it.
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
        Mixed,        // an import found the files of an export that did not end mixed (or not known to be whole)
        Stuck,        // a marker whose desk is gone that this desk cannot replace: errorString() says why
        NotAFile,     // the marker's name holds a folder, a pipe, a link...
        Unreadable,   // another user's marker that this user may not read: errorString() says why
        Failed        // the marker cannot be made or read: errorString() gives the system's reason
    };

    // One file that an export puts in place.
    struct Placed {
        QString run;    // the token of the export
        QString name;   // in the folder
        FileIdentity file;
        bool operator==(const Placed &other) const { return run == other.run && name == other.name && file == other.file; }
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
        bool unfinished = false;   // given up by its desk, which left it for the files' sake
        qint64 count = 0;
        QStringList kept;   // old files kept under temporary names for the user (names in the folder)
        // The files that exports put in place, by export. A marker of an
        // earlier version of the program records none: the files of an
        // export of it that did not end are not known to be whole (unknownFiles).
        QVector<Placed> placed;
        bool unknownFiles = false;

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
    // Gives the marker up: removes it, or leaves it while the folder is mixed
    // or a file kept for the user is there.
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock &) = delete;
    ExchangeLock &operator=(const ExchangeLock &) = delete;

    // Creates the marker. One that another desk holds is waited for briefly;
    // one whose desk is gone is taken over, except that an import leaves in
    // place the marker of a folder that is mixed and answers Mixed. An import
    // that cannot write the folder, or cannot replace a marker whose desk is
    // gone, reads the files while the marker stays as it found it.
    Outcome acquire();
    // The marker is still this one's (another desk may have judged a desk
    // frozen for long as gone and taken the folder over).
    bool stillHeld() const;
    // Before the export's first rename: the files that it puts in place. On
    // the disk before it returns true; false with the system's reason.
    bool recordPlacing(const QVector<Placed> &files);
    // An old file that stays under a temporary name (path) for the user: the
    // marker names it and stays as long as the file is there.
    void keepForUser(const QString &path);

    // The host named by the marker that made acquire() answer other than Held.
    QString otherHost() const { return m_otherHost; }
    QString folder() const { return m_folder; }
    QString errorString() const { return m_error; }
    // Mixed: the export that did not end is of an earlier version, which does
    // not record its files.
    bool filesUnknown() const { return m_filesUnknown; }

    // The times of the rules above (for tests): how long a marker is watched
    // (a marker in use is waited for as long), and how often a held marker is
    // refreshed.
    static void setTimes(std::chrono::milliseconds wait, std::chrono::milliseconds refresh);
    static void resetTimes();

    // The judgement of one marker found in the folder (text), from what this
    // desk saw of it: whether it changed while this desk watched it, and
    // whether it was watched for the whole wait.
    enum class Verdict {
        Live,   // its desk is at work
        Gone,   // its desk is gone
        Watch   // not known yet: watch it longer
    };
    static Verdict judge(const QByteArray &text, bool changedWhileWatched, bool watchedForTheWait);
    // The files of the folder as the marker's records find them.
    enum class Files {
        Whole,    // all four of one export in place, or none that an export put in place
        Mixed,    // some of an export's files in place beside files it did not reach
        Unknown   // an earlier version's export did not end, and no export since put all its files in place
    };
    static Files judgeFiles(const Marker &marker, const QString &folder);

private:
    enum class Creation {
        Made,
        Exists,
        Failed
    };
    enum class Taking {
        Taken,
        Changed,   // the marker changed before it could be replaced
        Refused    // the system does not let this desk replace it: m_error says why
    };
    enum class Found {
        Read,
        Missing,
        NotAFile,
        Unreadable,
        Failed
    };

    // A new marker of this process, whose token this process holds from
    // before it is linked (dropMarker: until it is given up or not made).
    void newMarker();
    void dropMarker();
    Creation create();
    Creation createWhole(const QByteArray &text);
    Outcome whenGone(const QByteArray &seen, bool &again);
    Taking takeOver(const QByteArray &seen);
    Found look(QByteArray &text) const;
    bool holdFile();
    // Rewrites the marker in place; false with the reason in why (never in
    // m_error, which the refresher's thread must not touch).
    bool writeMarker(QString &why);
    void refreshLoop();
    void release();

    QString m_folder;
    QString m_path;
    Kind m_kind;
    Marker m_marker;
    QFile m_file;   // the marker, open while held
    bool m_held = false;
    // An import that reads the files while the marker stays as it was found
    // (m_watched; null: no marker): a folder that this desk cannot write, or
    // a marker whose desk is gone that it cannot replace.
    bool m_watching = false;
    QByteArray m_watched;
    mutable QString m_error;   // the calling thread's only: the refresher never sets it
    QString m_otherHost;
    bool m_filesUnknown = false;

    std::thread m_refresher;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};
