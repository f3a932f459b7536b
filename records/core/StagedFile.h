#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <filesystem>
#include <functional>
#include <memory>

// The path as the standard library's file functions take it.
std::filesystem::path fsPath(const QString &path);

// Which file a name holds, as another machine that shares the folder sees it
// too (the device number is each machine's own): its inode where the system
// has them, its size and its modification time.
struct FileIdentity {
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &other) const
    {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
    // The regular file of name path itself (a link is not followed); false
    // where there is none.
    static bool of(const QString &path, FileIdentity &identity);
};

// The program's temporary files carry a hidden name of their own,
// ".tersolins-tmp-<kind>-XXXXXX", that no file of the user has, so that the
// start-up clean-up can take what a killed program left and never touches a
// file that the user named.
namespace TempName {

// The kinds: an SQLite backup under way, a dump under way, a file of the
// export, a password key being made (PasswordProtect makes it, in the key's
// folder), the dump tool's option file, a restore's copy of the backup.
extern const char *const Backup;
extern const char *const Dump;
extern const char *const Export;
extern const char *const Key;
extern const char *const Options;
extern const char *const Restore;

// The start of every name of the kind: ".tersolins-tmp-<kind>-".
QString prefix(const char *kind);
// A QTemporaryFile template for a temporary of the kind in folder; extra goes
// before the random part (the option files carry their program's id there).
QString pattern(const QString &folder, const char *kind, const QString &extra = QString());

// Random letters and digits: the random part of a temporary name (and a
// marker's token).
QString randomText(int length);

// What making a file of a candidate name did.
enum class Naming {
    Made,
    Taken,   // another file has the name: try another
    Failed
};
// Makes a file of a free name of the kind in folder: make(candidate) creates
// it. Empty when make failed or no name was free (taken is then true, and
// noFreeName() is the reason).
QString freeName(const QString &folder, const char *kind, const std::function<Naming(const QString &)> &make, bool &taken);
// "No free temporary name", in the current language.
QString noFreeName();

// True for the name (without folder) of a temporary backup, dump, export, key
// or restore file, also with the journal, WAL or shared-memory suffix that SQLite adds.
bool isLeftover(const QString &fileName);
// The database file whose journal, WAL or shared memory path is (SQLite names
// them after the database's path with a suffix); path itself otherwise.
QString sqliteMainFile(const QString &path);

}

// A file written into a temporary beside its target, which replaces the target
// in one rename only when it is whole. Where the system allows, the temporary
// has no name at all until then (a killed program leaves nothing behind);
// otherwise it carries the program's temporary name. The temporary is removed
// when the object goes without commit().
//
// Several files that belong together keep their old files first (keepOld) and
// then replace them one by one; when one cannot be replaced, undo() puts the
// old files of those already replaced back. The kept file's name is removed
// with the object, unless it could not be put back.
class StagedFile {
public:
    StagedFile(const QString &target, const char *kind);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    bool open();
    // Writes all of bytes; a disk that fills up gives false with the system's reason.
    bool write(const QByteArray &bytes);
    // Puts everything written on the disk (flush and fsync), so that commit()
    // is only the rename.
    bool sync();
    // After sync(): the file that commit() will put in the target's place.
    bool identity(FileIdentity &identity);
    // The temporary takes the target's name in one step.
    bool commit();

    // Before commit(): keeps the target's present file, if there is one, under
    // a name of the program's temporaries: a second name of the same file, or
    // a copy where the file cannot have one (a drive without hard links, an
    // immutable file, another user's file that the system protects) or where
    // this user could not remove the second name again (another user's file
    // in a folder where only owners remove files, as /tmp).
    bool keepOld();
    // After keepOld() and commit(): puts the kept file back in the target's
    // place, or removes the target where there was none before, as long as the
    // target is still the file that commit() put there. Without commit() there
    // is nothing to undo. Where the kept file cannot be put back it stays, for
    // the user to take back: under the target's name with ".old" added (or
    // ".old-2"... where that is taken), or under its temporary name where the
    // folder takes no new name; keptFile() names it.
    bool undo();
    // The kept file that undo() could not put back; empty otherwise.
    QString keptFile() const { return m_keptForUser ? m_kept : QString(); }

    QString target() const { return m_target; }

    // Whether user may remove a second name of a file of fileOwner in a folder
    // of folderOwner, with or without the sticky bit.
    static bool canRemoveLink(uint fileOwner, uint folderOwner, bool stickyFolder, uint user);
    QString errorString() const { return m_error; }

private:
    enum class Old {
        NotLooked,   // keepOld() not called
        None,        // the target did not exist
        Kept         // under m_kept
    };

    bool fail(const QString &why);
    bool failSystem();
    bool copyOld();
    bool isStillCommitted() const;
    void setKeptAside();

    QString m_target;
    const char *m_kind;
    QFile m_unnamed;   // the unnamed temporary, where the system has them
    int m_fd = -1;
    std::unique_ptr<QTemporaryFile> m_named;   // otherwise
    QString m_error;

    Old m_old = Old::NotLooked;
    QString m_kept;               // the old file's temporary name
    bool m_keptForUser = false;   // not put back: it stays when the object goes
    bool m_committed = false;
    // The file that commit() put in the target's place (device and inode).
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
