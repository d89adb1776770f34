#include "core/VisibleText.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

struct Shown
{
    const char *name;
    // Inputs with a NUL inside give their length, as a plain C string would end there.
    QByteArray bytes;
    QString visible;
};

// A cut falls between whole escapes: 19 of four characters plus the dots make 79, and a twentieth
// would make 83.
const Shown Cases[] = {
    {"Empty", "", ""},
    {"PlainText", "IBM 1/2/2024", "IBM 1/2/2024"},
    {"Utf8Letters", "Z\xC3\xBCrich \xEF\xBC\x92\xEF\xBC\x90", "Z\u00FCrich \uFF12\uFF10"},
    {"CharacterBeyondTheBasicPlane", "\xF0\x9F\x93\x88", "\U0001F4C8"},
    {"Backslash", "C:\\Data", "C:\\\\Data"},
    {"TabAndLineEnds", "1\t2\r\n3\n", "1\\t2\\r\\n3\\n"},
    {"NulAndOtherControls", QByteArray("1\0/\x1B[0m\x7F", 8), "1\\x00/\\x1B[0m\\x7F"},
    {"Utf16LittleEndian", QByteArray("\xFF\xFEI\0/\0", 6), "\\xFF\\xFEI\\x00/\\x00"},
    {"Latin1Bytes", "M\xFCnchen \x80", "M\\xFCnchen \\x80"},
    {"StrayContinuationByte", "a\x80-", "a\\x80-"},
    {"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
    {"EncodedSurrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"SequenceCutAtTheEnd", "ab\xE2\x82", "ab\\xE2\\x82"},
    {"SequenceCutByAnAsciiByte", "\xE2\x82-1", "\\xE2\\x82-1"},
    {"ByteOrderMark", "\xEF\xBB\xBFIBM", "\\uFEFFIBM"},
    {"C1Control", "a\xC2\x85-", "a\\u0085-"},
    {"LineSeparator", "a\xE2\x80\xA8-", "a\\u2028-"},
    {"RightToLeftOverride", "2024\xE2\x80\xAE", "2024\\u202E"},
    {"PrivateUse", "\xEE\x80\x80", "\\uE000"},
    {"Noncharacter", "\xEF\xBF\xBF", "\\uFFFF"},
    {"TagBeyondTheBasicPlane", "\xF3\xA0\x80\x81", "\\U000E0001"},
    {"EightyCharacters", QByteArray(80, '9'), QString(80, u'9')},
    {"EightyOneCharacters", QByteArray(81, '9'), QString(77, u'9') + "..."},
    {"LongFieldOfMegabytes", QByteArray(1 << 20, 'x'), QString(77, u'x') + "..."},
    {"LongRunOfEscapes", QByteArray(30, '\0'), QString("\\x00").repeated(19) + "..."},
    {"EscapesAreNotSplit", QByteArray(75, '7') + QByteArray(10, '\t'),
     QString(75, u'7') + "\\t..."},
};

class VisibleTextCases : public ::testing::TestWithParam<Shown>
{
};

TEST_P(VisibleTextCases, ShowsEveryByte)
{
    EXPECT_EQ(VisibleText(GetParam().bytes), GetParam().visible);
}

// GoogleTest needs unique names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, VisibleTextCases, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
