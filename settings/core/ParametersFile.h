#pragma once
#include "TextFile.h"

#include <QString>

// The settings file as the parameters editor shows it: its lines as one text,
// saved back with the line end and byte-order mark that the file had, so that
// the lines the user did not touch keep their bytes.
class ParametersFile {
public:
    // The settings file of the current directory, whatever the case of its name.
    ParametersFile();
    explicit ParametersFile(const QString &fileName);

    QString fileName() const { return m_path; }
    // Reads the file; false when it cannot be read, and the text stays empty.
    bool load();
    // The file's lines joined by "\n".
    QString text() const;
    // Writes the lines of text ("\n" between them), each followed by the file's
    // line end. The file is replaced in one step: false when that fails, and
    // then the file keeps its former content. After a failed read, an empty
    // text writes nothing, so that a file that could not be shown is not emptied.
    // The file is compared, under the lock of every writer (IniFile::lock),
    // with what load() read: when another program changed it meanwhile nothing
    // is written, save() gives false and changedMeanwhile() says so. Any other
    // failure (the lock held by another program, a file that cannot be read or
    // written) gives false with the reason, in the user's language or the
    // system's words, in errorString().
    bool save(const QString &text);
    QString errorString() const { return m_error; }
    bool changedMeanwhile() const { return m_changed; }

private:
    QString m_path;
    TextFile::Lines m_file;
    bool m_loaded = false;
    // The bytes read, and whether there was a file: what the editor showed.
    QByteArray m_read;
    bool m_existed = false;
    bool m_changed = false;
    QString m_error;
};
