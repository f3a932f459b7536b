#include "IniFile.h"
#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char Bom[] = "\xEF\xBB\xBF";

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

}

IniFile::IniFile(const QString &fileName)
    : m_path(resolve(fileName))
{
#ifndef Q_OS_WIN
    m_eol = QStringLiteral("\n");
#endif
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

void IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray data = file.readAll();
    if (data.startsWith(Bom)) {
        m_bom = true;
        data.remove(0, 3);
    }
    const QString text = QString::fromUtf8(data);
    if (text.contains(QLatin1String("\r\n")))
        m_eol = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        m_eol = QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A file that ends with a line end splits into a last empty piece; it is not a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
}

void IniFile::save() const
{
    QFileInfo info(m_path);
    if (info.exists() && !info.isWritable())
        throw SettingsError(QStringLiteral("Cannot write the settings file \"%1\"").arg(m_path));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw SettingsError(QStringLiteral("Cannot write the settings file \"%1\": %2").arg(m_path, file.errorString()));
    QByteArray out;
    if (m_bom)
        out += Bom;
    for (const QString &line : m_lines)
        out += (line + m_eol).toUtf8();
    file.write(out);
    if (!file.commit())
        throw SettingsError(QStringLiteral("Cannot write the settings file \"%1\": %2").arg(m_path, file.errorString()));
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSection(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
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
    const QString &line = m_lines[k];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Only the key's own line changes; a new key goes after the section's last entry.
    const QString newLine = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
    } else {
        const int k = findKey(s, key);
        if (k >= 0) {
            const QString &old = m_lines[k];
            m_lines[k] = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        } else {
            int insertAt = s + 1;
            for (int i = s + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i)
                if (!m_lines[i].trimmed().isEmpty())
                    insertAt = i + 1;
            m_lines.insert(insertAt, newLine);
        }
    }
    save();
}
