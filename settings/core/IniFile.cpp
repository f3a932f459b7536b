#include "IniFile.h"
#include "AppError.h"
#include "Globals.h"
#include "SettingsTexts.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool isSection(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}

IniFile::IniFile(const QString &fileName)
    : m_path(resolve(fileName))
{
    load();
}

QString IniFile::resolve(const QString &fileName)
{
    QFileInfo info(fileName);
    if (info.exists())
        return fileName;
    QDir dir = info.dir();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return fileName;
}

std::unique_ptr<QLockFile> IniFile::lock(const QString &path, QString *error)
{
    // Beside the file that is written: a "User.ini" that is a link is written
    // through to its target, whose folder may be the only one that takes a new file.
    auto file = std::make_unique<QLockFile>(TextFile::writtenPath(path) + QStringLiteral(".lock"));
    // A write takes milliseconds: a lock older than this is one a hung program forgot.
    file->setStaleLockTime(30 * 1000);
    if (file->tryLock(5 * 1000))
        return file;
    const bool greek = Globals::IsGreek();
    switch (file->error()) {
    case QLockFile::LockFailedError:
        *error = SettingsTexts::settingsBeingWritten(greek);
        break;
    case QLockFile::PermissionError:
        *error = SettingsTexts::settingsLockNotMade(greek, true);
        break;
    default:
        *error = SettingsTexts::settingsLockNotMade(greek, false);
        break;
    }
    return nullptr;
}

bool IniFile::load()
{
    QFile file(m_path);
    const bool opened = file.open(QIODevice::ReadOnly);
    m_text = TextFile::parse(opened ? file.readAll() : QByteArray());
    return (opened && file.error() == QFileDevice::NoError) || !file.exists();
}

void IniFile::save() const
{
    QString error;
    if (!TextFile::replace(m_path, TextFile::join(m_text), &error))
        throw SettingsError(SettingsTexts::settingsNotWritten(Globals::IsGreek(), m_path, error));
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_text.lines.size(); ++i)
        if (isSection(m_text.lines[i].text) && sectionName(m_text.lines[i].text).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_text.lines.size(); ++i) {
        const QString &line = m_text.lines[i].text;
        if (isSection(line))
            break;
        if (isComment(line))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    const QString &line = m_text.lines[k].text;
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would end the line early and make the rest a line, or a
    // section, of its own: such a value is refused before anything changes.
    if (hasLineBreak(value) || hasLineBreak(key) || hasLineBreak(section))
        throw LineBreakError(SettingsTexts::lineBreakRefused(Globals::IsGreek(), key));
    QString why;
    const std::unique_ptr<QLockFile> held = lock(m_path, &why);
    if (!held)
        throw SettingsError(SettingsTexts::settingsNotWritten(Globals::IsGreek(), m_path, why));
    // The file as it is now: another copy of the program may have written a key since it was read.
    // A file that is there but cannot be read is not written over with one key.
    if (!load())
        throw SettingsError(
            SettingsTexts::settingsNotWritten(Globals::IsGreek(), m_path, SettingsTexts::settingsUnreadable(Globals::IsGreek())));
    // Only the key's own line changes; a new key goes after the section's last entry.
    const QString newLine = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        if (!m_text.lines.isEmpty() && !m_text.lines.last().text.trimmed().isEmpty())
            m_text.lines << TextFile::Line();
        m_text.lines << TextFile::Line(QLatin1Char('[') + section + QLatin1Char(']')) << TextFile::Line(newLine);
    } else {
        const int k = findKey(s, key);
        if (k >= 0) {
            const QString &old = m_text.lines[k].text;
            m_text.lines[k].text = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        } else {
            int insertAt = s + 1;
            for (int i = s + 1; i < m_text.lines.size() && !isSection(m_text.lines[i].text); ++i)
                if (!m_text.lines[i].text.trimmed().isEmpty())
                    insertAt = i + 1;
            m_text.lines.insert(insertAt, TextFile::Line(newLine));
        }
    }
    save();
}
