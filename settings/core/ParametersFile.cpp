#include "ParametersFile.h"
#include "Globals.h"
#include "IniFile.h"

#include <QFile>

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
    return m_file.lines.join(QLatin1Char('\n'));
}

bool ParametersFile::save(const QString &text)
{
    if (!m_loaded && text.isEmpty())
        return true;
    TextFile::Lines out = m_file;
    out.lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    if (!TextFile::replace(m_path, TextFile::join(out), &m_error))
        return false;
    m_file = out;
    m_loaded = true;
    return true;
}
