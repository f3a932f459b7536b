#pragma once
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>

// The program's temporary files carry a hidden name of their own,
// ".tersolins-tmp-<kind>-XXXXXX", that no file of the user has, so that the
// start-up clean-up can take what a killed program left and never touches a
// file that the user named.
namespace TempName {

// The kinds: an SQLite backup under way, a dump under way, a file of the
// export, the dump tool's option file.
extern const char *const Backup;
extern const char *const Dump;
extern const char *const Export;
extern const char *const Options;

// The start of every name of the kind: ".tersolins-tmp-<kind>-".
QString prefix(const char *kind);
// A QTemporaryFile template for a temporary of the kind in folder; extra goes
// before the random part (the option files carry their program's id there).
QString pattern(const QString &folder, const char *kind, const QString &extra = QString());

// True for the name (without folder) of a temporary backup, dump or export
// file, also with the journal, WAL or shared-memory suffix that SQLite adds.
bool isLeftover(const QString &fileName);

}

// A file written into a temporary beside its target, which replaces the target
// in one rename only when it is whole. Where the system allows, the temporary
// has no name at all until then (a killed program leaves nothing behind);
// otherwise it carries the program's temporary name. The temporary is removed
// when the object goes without commit().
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
    // The temporary takes the target's name in one step.
    bool commit();

    QString target() const { return m_target; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &why);
    bool failSystem();

    QString m_target;
    const char *m_kind;
    QFile m_unnamed;   // the unnamed temporary, where the system has them
    int m_fd = -1;
    std::unique_ptr<QTemporaryFile> m_named;   // otherwise
    QString m_error;
};
