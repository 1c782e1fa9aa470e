#pragma once
// The Qt-text forms of the text helpers, for the modules that hold their texts
// as QString. Inline, so that the helpers themselves stay free of Qt.
#include "platform/cp1250.h"
#include "textcode/textcode.h"

#include <QString>
#include <string>
#include <string_view>

namespace textcode {

// Code page 1250 bytes of the data files as a window's text, and back.
inline QString z1250(std::string_view bytes) { return QString::fromStdString(platform::cp1250ToUtf8(bytes)); }
inline std::string do1250(const QString& text) { return platform::utf8ToCp1250(text.toStdString()); }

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

// The decimal number with zeros before it up to `width` characters; a longer
// number stays whole ("07" for 7 in two, "1234" in three). A minus sign counts
// as a character and the zeros go before it.
inline QString zeroPadded(int number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

// NumerTrzycyfrowy as a Qt text: the empty text from four characters on.
inline QString trzyCyfry(int number)
{
    return QString::fromStdString(NumerTrzycyfrowy(static_cast<int16_t>(number)));
}

} // namespace textcode
