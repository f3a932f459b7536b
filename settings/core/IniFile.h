#pragma once
#include "TextFile.h"

#include <QString>
#include <QStringList>

// The settings file as the user wrote it: reading finds sections and keys
// case-insensitively; writing a key changes only that key's line (or adds one)
// and leaves every other line, blank and comment as it was, byte for byte
// whatever its encoding (see TextFile). Each write is saved at once. The file
// name is matched case-insensitively in its folder, so "user.ini" and
// "User.ini" reach the same file.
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

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    void load();
    void save() const;

    QString m_path;
    TextFile::Lines m_text;
};
