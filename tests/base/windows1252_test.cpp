/*
 * Holds the Windows-1252 conversions to Qt's own codec for each of the 256 bytes, then checks
 * UTF-8 that has no such byte or is malformed.
 */
#include "base/windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteDecodesAsQtDoes)
{
    QStringDecoder qt("windows-1252");
    // Qt may be built without this codec; then there is nothing to compare with.
    ASSERT_TRUE(qt.isValid());
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const QString expected = qt.decode(QByteArray(byte.data(), 1));
        EXPECT_EQ(Utf8FromWindows1252(byte), expected.toStdString()) << "byte " << b;
        // Coming back to the same byte means that no two bytes may share a character.
        EXPECT_EQ(Windows1252FromUtf8(Utf8FromWindows1252(byte)), byte) << "byte " << b;
    }
}

TEST(Windows1252, CharactersItCannotHoldBecomeQuestionMarks)
{
    // One question mark stands for a whole character: the four bytes before "!" give one, not
    // four.
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        { "Citt\xC3\xA0 \xE2\x82\xAC", "Citt\xE0 \x80" }, { "\xE2\x98\x83", "?" }, // a snowman
        { "\xF0\x9F\x98\x80!", "?!" }, // outside the basic plane
        { "\xC3", "?" }, // cut short
        { "a\x80z", "a?z" }, // a stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(Windows1252FromUtf8(c.utf8), c.bytes) << c.utf8;
}

} // namespace
