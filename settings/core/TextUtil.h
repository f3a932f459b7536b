#pragma once
#include <QString>

namespace TextUtil {

// Cuts a text to at most maxBytes bytes of its UTF-8 form, never inside a character.
QString cutBytes(const QString &text, int maxBytes);

// Trims blanks and control characters at both ends.
QString trimBlanksAndControls(const QString &text);

}
