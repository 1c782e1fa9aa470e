#pragma once
// The Qt-text forms of the text helpers, for the modules that hold their texts
// as QString. Inline, so that the helpers themselves stay free of Qt.
#include <QString>

namespace textcode {

// The text without the spaces at both ends; tabs, line ends and other blanks
// stay. A text of spaces only gives an empty text.
inline QString trimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace textcode
