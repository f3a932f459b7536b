#include "TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace TextFile {

namespace {
const char Bom[] = "\xEF\xBB\xBF";
}

QString platformEol()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

Lines parse(const QByteArray &bytes)
{
    Lines text;
    QByteArray data = bytes;
    if (data.startsWith(Bom)) {
        text.bom = true;
        data.remove(0, 3);
    }
    const QString all = QString::fromUtf8(data);
    if (all.contains(QLatin1String("\r\n")))
        text.eol = QStringLiteral("\r\n");
    else if (all.contains(QLatin1Char('\n')))
        text.eol = QStringLiteral("\n");
    else
        text.eol = platformEol();
    QStringList lines = all.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A file that ends with a line end splits into a last empty piece; it is not a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    text.lines = lines;
    return text;
}

QByteArray join(const Lines &text)
{
    QByteArray out;
    if (text.bom)
        out += Bom;
    for (const QString &line : text.lines)
        out += (line + text.eol).toUtf8();
    return out;
}

bool replace(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable()) {
        *error = QStringLiteral("the file may not be written");
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // count: a buffered one can end in a commit that reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        *error = QStringLiteral("the file could not be written whole");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}
