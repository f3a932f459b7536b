#include "TextFile.h"
#include "Globals.h"
#include "SettingsTexts.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {

namespace {

const char Bom[] = "\xEF\xBB\xBF";
// The ANSI code page of Greek Windows; Latin-1 where the platform lacks it.
const char CodePage[] = "windows-1253";

bool decodeUtf8(const QByteArray &bytes, QString &text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString decodeLine(const QByteArray &bytes)
{
    QString text;
    if (decodeUtf8(bytes, text))
        return text;
    QStringDecoder codePage(CodePage, QStringDecoder::Flag::Stateless);
    return codePage.isValid() ? codePage.decode(bytes) : QString::fromLatin1(bytes);
}

QByteArray encodeLine(const QString &text, bool utf8)
{
    if (!utf8) {
        QStringEncoder codePage(CodePage, QStringEncoder::Flag::Stateless);
        const QByteArray bytes = codePage.isValid() ? QByteArray(codePage.encode(text)) : text.toLatin1();
        // Only bytes that read back as the same text; otherwise the line goes in UTF-8.
        if (!codePage.hasError() && decodeLine(bytes) == text)
            return bytes;
    }
    return text.toUtf8();
}

// The bytes of a raw line without its line end.
QByteArray content(const QByteArray &raw)
{
    QByteArray bytes = raw;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

}

QByteArray platformEol()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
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
    QString ignored;
    text.utf8 = text.bom || decodeUtf8(data, ignored);
    if (data.contains("\r\n"))
        text.eol = QByteArrayLiteral("\r\n");
    else if (data.contains('\n'))
        text.eol = QByteArrayLiteral("\n");
    else
        text.eol = platformEol();
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        Line line;
        line.raw = data.mid(start, end - start);
        line.text = decodeLine(content(line.raw));
        text.lines << line;
        start = end;
    }
    return text;
}

QByteArray join(const Lines &text)
{
    QByteArray out;
    if (text.bom)
        out += Bom;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Line &line = text.lines[i];
        if (!line.raw.isEmpty() && decodeLine(content(line.raw)) == line.text) {
            out += line.raw;
            // A last line without a line end needs one only when a line now follows it.
            if (!line.raw.endsWith('\n') && i + 1 < text.lines.size())
                out += text.eol;
        } else {
            out += encodeLine(line.text, text.utf8) + text.eol;
        }
    }
    return out;
}

QStringList texts(const Lines &text)
{
    QStringList list;
    list.reserve(text.lines.size());
    for (const Line &line : text.lines)
        list << line.text;
    return list;
}

QString writtenPath(const QString &path)
{
    // As QSaveFile follows a link: target after target, and a chain that does
    // not end (a loop) leaves the name as given.
    QFileInfo file(path);
    int depth = 128;
    while (--depth > 0 && file.isSymLink())
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}

bool replace(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable()) {
        *error = SettingsTexts::fileMayNotBeWritten(Globals::IsGreek());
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
        *error = SettingsTexts::fileNotWrittenWhole(Globals::IsGreek());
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
