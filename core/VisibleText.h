#pragma once

#include <QByteArrayView>
#include <QString>

namespace korvale {

// Text read from outside (a field of an imported file, a value of a stored row) as a message
// quotes it, so that the message reads whole whatever bytes the text holds. UTF-8 shows as
// the characters it encodes, except: a backslash shows doubled; tab, line feed and carriage
// return as \t, \n and \r; the other C0 controls and DEL as \xHH; each byte that is not part
// of well-formed UTF-8 as \xHH (a file in UTF-16 shows its zero bytes as \x00); characters
// without a glyph of their own (controls, format characters such as the byte order mark, line
// and paragraph separators, private and unassigned code points) as \uHHHH or \UHHHHHHHH.
// A shown text longer than 80 characters is cut after the last character that leaves room
// for "..." within 80, and ends in "...".
QString VisibleText(QByteArrayView bytes);

} // namespace korvale
