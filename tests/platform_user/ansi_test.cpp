// The Windows-1252 boundary: every byte survives the trip to Qt and back.
#include <gtest/gtest.h>

#include "ansi.h"

using platform::qt::fromAnsi;
using platform::qt::toAnsi;

TEST(Ansi, EveryByteRoundTrips) {
    std::string all;
    // Starts at 1, so 255 bytes make the trip and NUL is left out.
    for (int b = 1; b < 256; ++b) all.push_back(char(b));
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

TEST(Ansi, CodePageCharacters) {
    struct Case {
        const char* bytes;
        char16_t unicode;
    };
    for (Case c : {Case{"\x80", u'\u20AC'}, Case{"\x84", u'\u201E'}, Case{"\x9F", u'\u0178'}, Case{"\xE4", u'\u00E4'},
                   Case{"\xDF", u'\u00DF'}}) {
        QString q = fromAnsi(c.bytes);
        ASSERT_EQ(q.size(), 1);
        EXPECT_EQ(q[0].unicode(), c.unicode);
    }
    // The ö has a byte in Windows-1252, F6. The Chinese character has none and comes back as a
    // question mark.
    EXPECT_EQ(toAnsi(QString::fromUtf16(u"Börse \u4E00")), "B\xF6rse ?");
}
