#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// A text file as lines that keep the bytes they were read with, so that writing
// it back leaves every line that was not changed exactly as it was, whatever
// its encoding. A line is read as UTF-8 when it is valid UTF-8, otherwise in
// the Greek Windows code page, in which settings files carried over from
// Windows were written.
namespace TextFile {

struct Line {
    Line() = default;
    Line(const QString &t) : text(t) {}
    QString text;     // without its line end
    QByteArray raw;   // the bytes as read, with the line's own end; empty for a new line
};

struct Lines {
    QList<Line> lines;
    QByteArray eol;   // the line end of new and changed lines: "\r\n" or "\n"
    bool bom = false;
    bool utf8 = true;   // new and changed lines are UTF-8 (else the code page)
};

// The line end of a new file: the platform's own.
QByteArray platformEol();

// Splits the bytes into lines. A file that ends with a line end has no empty
// last line; the line end of new lines is CR LF when the file holds one, else
// LF, and the platform's own for a file without any. A file that is not all
// UTF-8 gets its changed lines in the code page.
Lines parse(const QByteArray &data);
// Every line that still reads as its text with its own bytes, every other one
// encoded and followed by the line end; after the byte-order mark when there
// was one. A character the code page lacks puts that line in UTF-8.
QByteArray join(const Lines &text);
// The texts of the lines.
QStringList texts(const Lines &text);

// Replaces the whole file with data in one step: on any failure the former
// file stays as it was and error tells why. A file that may not be written is
// refused, even where its folder would let it be replaced.
bool replace(const QString &path, const QByteArray &data, QString *error);
// The file that replace(path) writes: a symbolic link is written through, so
// the file it names (after every link of a chain) is replaced and the link stays.
QString writtenPath(const QString &path);

}
