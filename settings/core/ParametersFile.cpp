#include "ParametersFile.h"
#include "Globals.h"
#include "IniFile.h"
#include "SettingsTexts.h"

#include <QFile>
#include <QLockFile>
#include <QHash>

ParametersFile::ParametersFile()
    : ParametersFile(QLatin1String(Globals::SettingsFileName))
{
}

ParametersFile::ParametersFile(const QString &fileName)
    : m_path(IniFile::resolve(fileName))
{
    m_file.eol = TextFile::platformEol();
}

namespace {

// The file's bytes, and whether it is there; false when it is there and cannot be read.
bool readBytes(const QString &path, QByteArray &data, bool &exists, QString &error)
{
    QFile file(path);
    exists = file.exists();
    data.clear();
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

}

bool ParametersFile::load()
{
    m_loaded = false;
    m_changed = false;
    m_file.lines.clear();
    if (!readBytes(m_path, m_read, m_existed, m_error))
        return false;
    m_file = TextFile::parse(m_read);
    m_loaded = true;
    return true;
}

QString ParametersFile::text() const
{
    return TextFile::texts(m_file).join(QLatin1Char('\n'));
}

bool ParametersFile::save(const QString &text)
{
    if (!m_loaded && text.isEmpty())
        return true;
    // A line that reads as one of the file's lines keeps that line's bytes, wherever
    // the user moved it; the others are written in the file's encoding.
    QHash<QString, QByteArray> rawOf;
    for (const TextFile::Line &line : m_file.lines)
        if (!rawOf.contains(line.text))
            rawOf.insert(line.text, line.raw);
    TextFile::Lines out = m_file;
    out.lines.clear();
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    for (const QString &lineText : lines) {
        TextFile::Line line(lineText);
        line.raw = rawOf.value(lineText);
        out.lines << line;
    }
    m_changed = false;
    const std::unique_ptr<QLockFile> held = IniFile::lock(m_path, &m_error);
    if (!held)
        return false;
    // What the editor showed must still be the file: a key that another copy
    // of the program wrote meanwhile is not written over unseen.
    QByteArray now;
    bool existsNow = false;
    QString why;
    const bool readNow = readBytes(m_path, now, existsNow, why);
    // A file that is there and cannot be read now is not known to be what was
    // shown, nor changed: nothing is written, and the reason is the file's.
    if (m_loaded && existsNow && !readNow) {
        m_error = SettingsTexts::settingsUnreadable(Globals::IsGreek());
        return false;
    }
    if (existsNow != m_existed || (m_loaded && now != m_read)) {
        m_changed = true;
        m_error = QStringLiteral("the file was changed by another program meanwhile");
        return false;
    }
    const QByteArray bytes = TextFile::join(out);
    if (!TextFile::replace(m_path, bytes, &m_error))
        return false;
    m_file = out;
    m_read = bytes;
    m_existed = true;
    m_loaded = true;
    return true;
}
