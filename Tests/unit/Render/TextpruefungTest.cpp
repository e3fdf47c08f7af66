// The text check finds a label or a painted caption narrower than its text and characters
// no font has, and leaves alone text that fits and text fields, whose text scrolls.
#include "Vokami/Render/Textpruefung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using PruefArt = Textpruefung::Befund::Art;

// The narrow widths in these tests are chosen for this font. A pixel size, unlike a point size,
// does not change with the screen's resolution.
QFont schrift() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    return f;
}

// Keeps the order and the number of findings, so comparing with an expected list also catches a
// finding reported twice.
QList<PruefArt> arten(const QList<Textpruefung::Befund>& befunde) {
    QList<PruefArt> a;
    for (const auto& b : befunde)
        a.append(b.art);
    return a;
}

TEST(Textpruefung, GemalteBeschriftung) {
    struct Fall {
        const char* name;
        QRectF feld;
        QString text;
        QList<PruefArt> erwartet;
    };
    // Each failing row changes one thing against the first: the width, the height, which at 6 is
    // less than the 13-pixel font, or the character. A finding can thus be put down to that one
    // cause.
    const Fall faelle[] = {
        {"passt", QRectF(10, 10, 200, 20), QStringLiteral("Dictation"), {}},
        {"zu schmal",
         QRectF(10, 10, 40, 20),
         QStringLiteral("Dictation"),
         {PruefArt::abgeschnitten}},
        {"zu niedrig",
         QRectF(10, 10, 200, 6),
         QStringLiteral("Dictation"),
         {PruefArt::abgeschnitten}},
        {"ohne Glyphe",
         QRectF(10, 10, 200, 20),
         QStringLiteral("\U0001F5D1"),
         {PruefArt::fehlendesZeichen}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto befunde =
            Textpruefung::pruefe(QSize(300, 100), QStringLiteral("maler"), [&](QPainter& p) {
                // The font is set on the painter handed in, since there is no widget here to
                // supply one.
                p.setFont(schrift());
                p.drawText(f.feld, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, f.text);
            });
        EXPECT_EQ(arten(befunde), f.erwartet);
        for (const auto& b : befunde) {
            EXPECT_EQ(b.wo, QStringLiteral("maler"));
            // A finding carries the full text that was to be drawn, not the part that fits.
            EXPECT_EQ(b.text, f.text);
        }
    }
}

TEST(Textpruefung, WidgetsEinzelnAnIhremOrt) {
    QWidget fenster;
    // The labels and the field are created without a parent; adding them to this layout makes the
    // window their owner, which deletes them with itself.
    auto* spalte = new QVBoxLayout(&fenster);
    auto* passt = new QLabel(QStringLiteral("Dictation"));
    auto* eng = new QLabel(QStringLiteral("Dictation"));
    eng->setObjectName(QStringLiteral("eng"));
    // Both labels hold the same text, so this width alone makes the difference between them. The
    // object name set above is what tells them apart in the finding.
    eng->setFixedWidth(30);
    auto* feld = new QLineEdit(QStringLiteral("a text much longer than its field can show"));
    feld->setFixedWidth(60);
    for (QWidget* w :
         {static_cast<QWidget*>(passt), static_cast<QWidget*>(eng), static_cast<QWidget*>(feld)}) {
        w->setFont(schrift());
        spalte->addWidget(w);
    }
    // Must be set before show(), which then lays the window out without putting it on the screen.
    fenster.setAttribute(Qt::WA_DontShowOnScreen);
    fenster.show();
    fenster.adjustSize();
    const auto befunde = Textpruefung::pruefe(fenster);
    // Exactly one finding means that the wide label and the overlong text field stayed silent. The
    // assertion also guards the index access below.
    ASSERT_EQ(befunde.size(), 1);
    EXPECT_EQ(befunde[0].art, PruefArt::abgeschnitten);
    EXPECT_EQ(befunde[0].wo, QStringLiteral("QLabel#eng"));
    EXPECT_EQ(befunde[0].text, QStringLiteral("Dictation"));
    EXPECT_TRUE(befunde[0].beschreibung().contains(QStringLiteral("abgeschnitten")));
}

} // namespace
