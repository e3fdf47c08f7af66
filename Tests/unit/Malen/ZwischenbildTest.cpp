// Images of still parts stand in for drawing them: the same pixels as direct drawing, and
// never an image of old inputs.
#include "Vokami/Malen/Zwischenbild.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A soft disc with an anti-aliased edge in the given colour.
void scheibe(QPainter& p, const QColor& farbe) {
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QPointF(20.3, 15.7), 11.2, 9.4);
}

const QRectF bereich(8, 5, 25, 21);

struct Lage {
    QPointF versatz;
    double skala = 1;
    double deckkraft = 1;
};

QImage leinwand() {
    QImage b(QSize(80, 60), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    return b;
}

void stelle(QPainter& p, const Lage& l) {
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(l.versatz);
    p.scale(l.skala, l.skala);
    p.setOpacity(l.deckkraft);
}

QImage direkt(const Lage& l, const QColor& farbe) {
    QImage b = leinwand();
    QPainter p(&b);
    stelle(p, l);
    scheibe(p, farbe);
    return b;
}

} // namespace

TEST(Zwischenbild, GleichesBildUndNeuNurBeiAenderung) {
    const QColor blau(40, 120, 255, 200);
    const QColor rot(255, 60, 40, 230);
    struct Schritt {
        const char* name;
        Lage lage;
        QColor farbe;
        int erneuerungen; // after this frame
    };
    const Schritt schritte[] = {
        {"erstes Bild", {{4, 3}}, blau, 1},
        {"unverändert", {{4, 3}}, blau, 1},
        {"ganze Pixel verschoben", {{9, 11}}, blau, 1},
        {"halbes Pixel verschoben", {{9.5, 11}}, blau, 2},
        {"andere Farbe", {{9.5, 11}}, rot, 3},
        {"skaliert", {{9.5, 11}, 1.4}, rot, 4},
        {"durchscheinend: direkt", {{9.5, 11}, 1.4, 0.5}, blau, 4},
        {"wieder wie zuvor", {{9.5, 11}, 1.4}, rot, 4},
    };
    Zwischenbild z;
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        QImage b = leinwand();
        {
            QPainter p(&b);
            stelle(p, s.lage);
            z.male(p, bereich, {s.farbe}, [&](QPainter& m) { scheibe(m, s.farbe); });
        }
        EXPECT_EQ(z.erneuerungen(), s.erneuerungen);
        EXPECT_EQ(b, direkt(s.lage, s.farbe));
    }
}
