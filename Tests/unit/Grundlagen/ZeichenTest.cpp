// Placeholders of embedded objects are no text; text beside them is.
#include "VokamiCore/Grundlagen/Zeichen.h"

#include <gtest/gtest.h>

TEST(Zeichen, NurPlatzhalter) {
    struct Fall {
        const char16_t* text;
        bool nurPlatzhalter;
    };
    constexpr Fall faelle[] = {
        {u"\uFFFC", true},
        {u"\uFFFC\uFFFC\uFFFC", true},
        {u" \uFFFC\n\uFFFC\t\u00A0", true},
        {u"\uFFFC Nordbahn \uFFFC", false},
        {u"\uFFFCa", false},
        {u"Nordbahn", false},
        {u"", false},    // empty already
        {u"   ", false}, // blanks alone are a text of their own
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf16(f.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Zeichen::nurPlatzhalter(text), f.nurPlatzhalter);
    }
}
