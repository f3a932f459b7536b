#pragma once
#include "CopyFailure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The MySQL dump tool, started by its bare name so that the program search
// finds it, with its arguments as a list (never through a shell), and waited
// for. The password never appears among the arguments: it reaches the tool in
// an option file that only the current user can read, in the user's private
// folder, and that is deleted when the tool has ended.
class MySqlDump {
public:
    // server is "host" or "host:port", as the settings hold it.
    MySqlDump(const QString &server, const QString &user, const QString &password, const QString &database);

    static QString program();   // "mysqldump"

    // The tool's arguments in the order it needs them: the option file first.
    QStringList arguments(const QString &optionFile, const QString &resultFile) const;
    // The option file's text: the client section holding the password, with
    // "\" and "\"" escaped; without an entry when the password is empty.
    static QByteArray optionFileText(const QString &password);

    // Dumps the database into dumpFile. The tool writes into a temporary file
    // in the same folder, which replaces dumpFile only when the tool ended well
    // and the dump is whole; otherwise an earlier dumpFile stays as it was, the
    // result is false and error() says why (the tool's own reason as the tool
    // gave it).
    bool run(const QString &dumpFile);

    // The folder of the option files: the user's private folder of the program
    // (beside the password key), made or kept readable by the user alone.
    static QString optionFolder();
    // Removes option files whose program is no longer running (a crash during a
    // backup), so that no password stays on the disk.
    static void removeStaleOptionFiles();

    // True when a dump's last line is the tool's closing line, so that a dump
    // cut short is not taken for a whole one.
    static bool isComplete(const QByteArray &dumpTail);

    // Of the last run, the option file the tool read (gone by now) and the
    // arguments it was given, for tests; after a failure, why it failed.
    QString optionFile() const { return m_optionFile; }
    QStringList lastArguments() const { return m_lastArguments; }
    CopyFailure error() const { return m_error; }

private:
    bool fail(const CopyFailure &why);

    QString m_server;
    QString m_user;
    QString m_password;
    QString m_database;
    QString m_optionFile;
    QStringList m_lastArguments;
    CopyFailure m_error;
};
