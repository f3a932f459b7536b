#pragma once
#include <QString>

// Why a step of a backup or restore failed (a copy by the engine, the dump
// tool's run), as the step knows it: what went wrong, the file, folder or
// program it concerns, and the system's, engine's or tool's own words. The
// caller words it in the user's language (BackupRestore::reasonText); the
// step itself shows and words nothing.
struct CopyFailure {
    enum class Code {
        None,
        Said,               // text alone says why, as the system, the engine or the tool gave it
        Locked,             // another desk holds a lock for longer than the step waits
        NotConnected,       // there is no open database to copy from or into
        Unreadable,         // subject cannot be read; text: the system's reason
        Unwritable,         // subject cannot be written; text: the system's reason
        FolderUnwritable,   // no file can be made in the folder subject; text: the system's reason
        NotPrivate,         // the folder subject cannot be made the user's alone
        ToolNotStarted,     // the program subject cannot be started; text: the system's reason
        ToolEnded,          // the program subject ended with exitCode and said nothing
        NoWholeDump         // the program subject wrote no whole dump
    };
    Code code = Code::None;
    QString subject;
    QString text;
    int exitCode = 0;

    static CopyFailure said(const QString &text) { return {Code::Said, QString(), text, 0}; }
    static CopyFailure of(Code code, const QString &subject = QString(), const QString &text = QString())
    {
        return {code, subject, text, 0};
    }
    bool isNone() const { return code == Code::None; }
};
