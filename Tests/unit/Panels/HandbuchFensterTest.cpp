// The manual window's view in all six languages, the cheat sheet's choice of examples,
// and an empty manual.
#include "Vokami/Panels/CheatSheetMaler.h"
#include "Vokami/Panels/HandbuchView.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the manual view on real sections and clicks through its rows, then checks the cheat
// sheet's sections against those of the manual. The language codes drive two of the three tests;
// each pass hands its code straight to the lookup, so no global language has to be set or
// restored.
const char* const sprachen[] = {"de", "en", "fr", "es", "ja", "zh"};

} // namespace

TEST(HandbuchFenster, AbschnitteWechselnInAllenSprachen) {
    for (const char* s : sprachen) {
        SCOPED_TRACE(s);
        const auto abschnitte = Handbuch::abschnitte(QString::fromLatin1(s));
        // Two sections are the least with which a click can change the selection.
        ASSERT_GT(abschnitte.size(), 1);
        HandbuchView view(abschnitte, 0, Speicher::imSpeicher());
        view.show();
        EXPECT_EQ(view.gezeigt(), 0);
        // The view opens on section 0, so the clicks start at the last row. With three sections
        // they go 2, 1, 0, and each one has to change the selection to pass.
        for (int i = int(abschnitte.size()) - 1; i >= 0; --i) {
            // A click anywhere in the row, also right of the title.
            const QRectF zeile = view.zeile(i);
            ASSERT_FALSE(zeile.isEmpty());
            QTest::mouseClick(&view, Qt::LeftButton, {},
                              QPointF(zeile.right() - 4, zeile.center().y()).toPoint());
            EXPECT_EQ(view.gezeigt(), i);
        }
        QImage bild(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&bild);
    }
}

TEST(HandbuchFenster, LeeresHandbuchUndZuGrosseAuswahl) {
    HandbuchView leer({}, 0, Speicher::imSpeicher());
    EXPECT_FALSE(leer.gezeigt());
    QImage bild(leer.size(), QImage::Format_ARGB32_Premultiplied);
    leer.render(&bild); // an empty detail pane, nothing more

    const auto abschnitte = Handbuch::abschnitte(QStringLiteral("en"));
    HandbuchView weit(abschnitte, 99, Speicher::imSpeicher());
    // A start index past the end lands on the last section: with five sections, 99 becomes 4.
    EXPECT_EQ(weit.gezeigt(), int(abschnitte.size()) - 1);
}

TEST(CheatSheet, NurBeispiele) {
    for (const char* s : sprachen) {
        SCOPED_TRACE(s);
        const auto alle = Handbuch::abschnitte(QString::fromLatin1(s));
        const auto spick = CheatSheetMaler::abschnitte(QString::fromLatin1(s));
        ASSERT_FALSE(spick.isEmpty());
        qsizetype erwartet = 0;
        for (const auto& a : alle) {
            const bool mitBeispiel =
                std::any_of(a.eintraege.begin(), a.eintraege.end(),
                            [](const HandbuchEintrag& e) { return e.beispiel.has_value(); });
            // One example is enough for a section to count, however many entries it has.
            if (mitBeispiel) ++erwartet;
        }
        EXPECT_EQ(spick.size(), erwartet);
        for (const auto& a : spick) {
            // Without this check an empty section would pass, as the loop below would test
            // nothing.
            ASSERT_FALSE(a.eintraege.isEmpty());
            for (const auto& e : a.eintraege)
                EXPECT_TRUE(e.beispiel.has_value());
        }
    }
}
