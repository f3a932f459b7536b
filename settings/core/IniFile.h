#pragma once
#include "TextFile.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The settings file as the user wrote it: reading finds sections and keys
// case-insensitively; writing a key changes only that key's line (or adds one)
// and leaves every other line, blank and comment as it was, byte for byte
// whatever its encoding (see TextFile). Each write is saved at once. The file
// name is matched case-insensitively in its folder, so "user.ini" and
// "User.ini" reach the same file.
//
// Two copies of the program may share the file (two desks started in one
// folder): a write takes the file's lock, reads the file again and changes
// only its key in what it found, so that a key another copy wrote meanwhile
// stays.
class IniFile {
public:
    explicit IniFile(const QString &fileName);

    QString fileName() const { return m_path; }
    // For tests: whether the file holds the key.
    bool hasKey(const QString &section, const QString &key) const;
    // The value after "=", as it stands (not trimmed); def when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Writes key=value; throws SettingsError when the file cannot be written,
    // LineBreakError (nothing changed) when a name or the value holds CR or LF.
    void writeString(const QString &section, const QString &key, const QString &value);

    // The path of an existing file whose name matches fileName ignoring case,
    // or fileName itself when there is none.
    static QString resolve(const QString &fileName);

    // The lock that every writer of the file at path holds while it reads and
    // replaces the file ("<file>.lock" beside the file that is written, the
    // target of a symbolic link; one left by a killed program
    // is taken over). Null, with the reason in error, when it cannot be had
    // within a few seconds.
    static std::unique_ptr<QLockFile> lock(const QString &path, QString *error);

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    // False when the file is there but cannot be read (it then reads as empty).
    bool load();
    void save() const;

    QString m_path;
    TextFile::Lines m_text;
};
