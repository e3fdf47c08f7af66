// The history panel's breath renews only its statistics strip: a paint of that part gives
// there the pixels a whole paint gives, whether or not the list's cards reach under it.
#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/VerlaufBeispiel.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

GlasVerlaufBild atemBild(double scroll) {
    GlasVerlaufBild b;
    b.werte = {12345, 5399, 12, 321};
    b.statistikAtem = 0.4;
    for (int i = 0; i < 6; ++i)
        b.eintraege.append(verlaufBeispiel(
            "Diktat", "Können wir den Termin auf Dienstag verschieben?", std::nullopt, 9 + i, 30));
    b.scroll = scroll;
    return b;
}

QImage ganz(const GlasVerlaufBild& b) {
    QImage i(GlasVerlaufMaler::fenster, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    QPainter p(&i);
    GlasVerlaufMaler::male(p, b);
    return i;
}

// A paint that renews only a part, onto a clear image: only that part counts.
QImage teilweise(GlasVerlaufBild b, const QRect& teil) {
    QImage i(GlasVerlaufMaler::fenster, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    QPainter p(&i);
    b.bereich = QRectF(teil);
    GlasVerlaufMaler::male(p, b);
    return i;
}

} // namespace

TEST(GlasVerlaufAtem, TeilGleichGanz) {
    struct Fall {
        const char* name;
        double scroll;
        int tiefer; // how much further the part reaches into the list
    };
    constexpr Fall faelle[] = {
        {"Atem, Liste oben", 0, 0},
        {"Atem, Liste gerollt", 60, 0},
        {"tiefer in die Liste", 0, 30},
    };
    // The first paint of a text may place its glyphs a little differently from later ones.
    ganz(atemBild(0));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const GlasVerlaufBild b = atemBild(f.scroll);
        const auto atem = GlasVerlaufMaler::atemBereich(b);
        ASSERT_TRUE(atem.has_value());
        const QRect teil = atem->adjusted(0, 0, 0, f.tiefer);
        EXPECT_LE(
            PixelAbweichung::zwischen(ganz(b).copy(teil), teilweise(b, teil).copy(teil)).groesste,
            1);
    }
}
