/*
 * Pins down the two steps that turn a prefix and a tool's name into a usable name. bilde joins
 * both with an underscore, replaces what the pattern forbids and cuts the result at 60 characters.
 * eindeutig adds a numbered ending when a name is already in the set of taken ones, and enters its
 * answer there, so the order of calls decides who keeps the plain name.
 */
#include "VokamiCore/MCP/MCPWerkzeugName.h"

#include "Hilfen/QtAusgabe.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

struct NamensFall {
    const char* praefix;
    const char* werkzeug;
    const char* erwartet;
};

TEST(MCPWerkzeugName, NurZeichenDieDieAnbieterAnnehmen) {
    const NamensFall faelle[] = {
        {"files", "read_file", "files_read_file"},
        {"everything", "get-sum", "everything_get-sum"},
        {"srv", "Lies Datei.txt", "srv_Lies_Datei_txt"},
        {"srv", "größe", "srv_gr__e"},
        {"srv", "e\u0301cho", "srv__cho"}, // one user-perceived character, one "_"
        {"srv", "\U0001F600", "srv__"},    // outside the basic plane: still one
        {"a\u0663", "x", "a__x"},          // prefixes keep digits of any script
        {"srv", "", "srv_"},
    };
    // The pattern allows 64 characters while bilde stops at 60, which leaves four for an ending
    // such as _2.
    const QRegularExpression regel("^[A-Za-z0-9_-]{1,64}$");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.werkzeug);
        const QString name =
            MCPWerkzeugName::bilde(QString::fromUtf8(f.praefix), QString::fromUtf8(f.werkzeug));
        EXPECT_EQ(name, QString::fromUtf8(f.erwartet));
        EXPECT_TRUE(regel.match(name).hasMatch());
    }
}

TEST(MCPWerkzeugName, LangeNamenWerdenNachSechzigZeichenGeschnitten) {
    EXPECT_EQ(MCPWerkzeugName::bilde("files", QString(70, u'a')), "files_" + QString(54, u'a'));
    // Characters that become "_" count once each, however many code units they had.
    EXPECT_EQ(MCPWerkzeugName::bilde("p", QString("\U0001F600").repeated(80)),
              "p" + QString(59, u'_'));
}

TEST(MCPWerkzeugName, DoppelteBekommenEineEndung) {
    // x_2 is taken before x is ever asked for, so the second x skips it and gets x_3.
    QSet<QString> belegt{"rechne", "x_2"};
    EXPECT_EQ(MCPWerkzeugName::eindeutig("rechne", belegt), "rechne_2");
    EXPECT_EQ(MCPWerkzeugName::eindeutig("x", belegt), "x");
    EXPECT_EQ(MCPWerkzeugName::eindeutig("x", belegt), "x_3");
    EXPECT_EQ(MCPWerkzeugName::eindeutig("neu", belegt), "neu");
    EXPECT_TRUE(belegt.contains("rechne_2") && belegt.contains("x_3") && belegt.contains("neu"));
}
