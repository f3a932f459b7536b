#include "TextUtil.h"

namespace TextUtil {

QString cutBytes(const QString &text, int maxBytes)
{
    // A UTF-16 unit takes at most 3 bytes of UTF-8: a short text needs no look.
    if (text.size() * 3 <= maxBytes)
        return text;
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    int end = maxBytes;
    // Step back over continuation bytes so that a character is never split.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.constData(), end);
}

QString trimBlanksAndControls(const QString &text)
{
    int begin = 0;
    int end = text.size();
    auto skip = [](QChar c) { return c.unicode() <= 0x20; };
    while (begin < end && skip(text[begin]))
        ++begin;
    while (end > begin && skip(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

}
