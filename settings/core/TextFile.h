#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A text file as lines, with the line end and the UTF-8 byte-order mark that it
// had, so that writing it back keeps every line that was not changed as it was.
namespace TextFile {

struct Lines {
    QStringList lines;   // without their line ends
    QString eol;         // "\r\n" or "\n"
    bool bom = false;
};

// The line end of a new file: the platform's own.
QString platformEol();

// Splits the bytes into lines. A file that ends with a line end has no empty
// last line; the line end is CR LF when the file holds one, else LF, and the
// platform's own for a file without any.
Lines parse(const QByteArray &data);
// Every line followed by the line end, after the byte-order mark when there was one.
QByteArray join(const Lines &text);

// Replaces the whole file with data in one step: on any failure the former
// file stays as it was and error tells why. A file that may not be written is
// refused, even where its folder would let it be replaced.
bool replace(const QString &path, const QByteArray &data, QString *error);

}
