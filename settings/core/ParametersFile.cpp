#include "ParametersFile.h"
#include "Globals.h"
#include "IniFile.h"

#include <QFile>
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

bool ParametersFile::load()
{
    m_loaded = false;
    m_file.lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    m_file = TextFile::parse(data);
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
    if (!TextFile::replace(m_path, TextFile::join(out), &m_error))
        return false;
    m_file = out;
    m_loaded = true;
    return true;
}
