// Images of still parts stand in for drawing them: the same pixels as direct drawing, and
// never an image of old inputs.
#include "Vokami/Malen/Zwischenbild.h"
#include "Hilfen/PixelAbweichung.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

QImage leinwand(const QColor& grund = Qt::transparent, QSize groesse = QSize(80, 60)) {
    QImage b(groesse, QImage::Format_ARGB32_Premultiplied);
    b.fill(grund);
    return b;
}

void bildStelle(QPainter& p, const Lage& l) {
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(l.versatz);
    p.scale(l.skala, l.skala);
    p.setOpacity(l.deckkraft);
}

QImage direkt(const Lage& l, const QColor& farbe, const QColor& grund = Qt::transparent) {
    QImage b = leinwand(grund);
    QPainter p(&b);
    bildStelle(p, l);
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
            bildStelle(p, s.lage);
            z.male(p, bereich, {s.farbe}, [&](QPainter& m) { scheibe(m, s.farbe); });
        }
        EXPECT_EQ(z.erneuerungen(), s.erneuerungen);
        EXPECT_EQ(b, direkt(s.lage, s.farbe));
    }
}

// A part that only fades keeps one image for every strength, and shows it as drawing
// through a painter of that opacity would. Over a clear ground within a rounding step; over
// an opaque one within two: the image is rounded once when made and once at its opacity,
// where direct drawing rounds coverage and opacity together.
TEST(Zwischenbild, DeckkraftNutztDasselbeBild) {
    const QColor gruen(60, 220, 120, 240);
    const Lage lage{{4, 3}};
    struct Grund {
        QColor farbe;
        int abweichung;
    };
    for (const Grund& grund : {Grund{Qt::transparent, 1}, Grund{QColor(30, 40, 60), 2}}) {
        SCOPED_TRACE(grund.farbe.name(QColor::HexArgb).toStdString());
        Zwischenbild z;
        const auto male = [&](const Lage& l, double deckkraft) {
            QImage b = leinwand(grund.farbe);
            QPainter p(&b);
            bildStelle(p, l);
            z.male(
                p, bereich, {gruen}, [&](QPainter& m) { scheibe(m, gruen); }, deckkraft);
            p.end();
            return b;
        };
        // A fade starts faint; the image made then serves full strength too.
        for (double deckkraft : {0.2, 1.0, 0.75, 0.5, 0.05}) {
            SCOPED_TRACE(deckkraft);
            const QImage b = male(lage, deckkraft);
            EXPECT_EQ(z.erneuerungen(), 1);
            EXPECT_LE(PixelAbweichung::vormultipliziert(
                          b, direkt({lage.versatz, 1, deckkraft}, gruen, grund.farbe)),
                      grund.abweichung);
        }
        for (double keine : {0.0, -0.4}) {
            SCOPED_TRACE(keine);
            EXPECT_EQ(male(lage, keine), leinwand(grund.farbe));
        }
        // On a translucent painter it draws directly; both opacities count.
        EXPECT_EQ(male({lage.versatz, 1, 0.5}, 0.5),
                  direkt({lage.versatz, 1, 0.25}, gruen, grund.farbe));
        EXPECT_EQ(z.erneuerungen(), 1);
    }
}

// Only the parts of the image that hold anything are copied: a rim leaves a wide clear
// inside, dots sit at the image's edges, columns stand apart by about the gap that splits
// a band. Whatever the parts, the copy shows exactly the pixels of direct drawing.
TEST(Zwischenbild, TeileGebenDieGanzenPixel) {
    struct Fall {
        const char* name;
        QRectF bereich;
        std::function<void(QPainter&)> zeichne;
    };
    const QColor weiss(255, 255, 255, 90);
    const Fall faelle[] = {
        {"Rand von einem Pixel um ein großes Rechteck", QRectF(20, 12, 121, 91),
         [&](QPainter& p) {
             p.setPen(QPen(weiss, 1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(20.5, 12.5, 120, 90));
         }},
        {"Ring", QRectF(28, 18, 104, 84),
         [&](QPainter& p) {
             p.setPen(QPen(QColor(255, 140, 40, 220), 1.3));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(80, 60), 50, 40);
         }},
        {"Punkte an allen Rändern", QRectF(10, 10, 133, 77),
         [&](QPainter& p) {
             for (const QPointF& ecke : {QPointF(10, 10), QPointF(142, 10), QPointF(10, 86),
                                         QPointF(142, 86), QPointF(142, 47), QPointF(76, 86)})
                 p.fillRect(QRectF(ecke, QSizeF(1, 1)), weiss);
         }},
        {"Spalten mit Lücken von 16 und 17", QRectF(0, 0, 120, 70),
         [&](QPainter& p) {
             p.fillRect(QRectF(10, 0, 1, 21), weiss);
             p.fillRect(QRectF(27, 5, 1, 56), QColor(40, 120, 255, 200));
             p.fillRect(QRectF(45, 18, 1, 52), weiss);
             p.fillRect(QRectF(45, 40, 60, 3), weiss);
         }},
    };
    const Lage lagen[] = {{{4, 3}}, {{9, 11}}, {{9.5, 11.25}}, {{2, 1}, 1.5}};
    for (const Fall& f : faelle) {
        Zwischenbild z;
        for (const Lage& l : lagen) {
            SCOPED_TRACE(std::string(f.name) + " bei " + std::to_string(l.versatz.x()) + " × " +
                         std::to_string(l.skala));
            QImage b = leinwand(Qt::transparent, QSize(260, 180));
            {
                QPainter p(&b);
                bildStelle(p, l);
                z.male(p, f.bereich, {}, f.zeichne);
            }
            QImage soll = leinwand(Qt::transparent, QSize(260, 180));
            {
                QPainter p(&soll);
                bildStelle(p, l);
                f.zeichne(p);
            }
            EXPECT_EQ(b, soll);
        }
        EXPECT_EQ(z.erneuerungen(), 3); // the whole-pixel shift reuses the image
    }
}

// A widget inside a window paints into the window's buffer at its place there: the copy
// lands on the widget, frame after frame, not at that place counted twice.
TEST(Zwischenbild, KindImFensterMaltAnSeinerStelle) {
    const QColor grund(30, 40, 60), blau(40, 120, 255, 200);
    struct Flaeche : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), grund);
            bildStelle(p, {{4, 3}});
            z.male(p, bereich, {}, [&](QPainter& m) { scheibe(m, blau); });
        }
        QColor grund, blau;
        Zwischenbild z;
    };
    QWidget fenster;
    fenster.resize(300, 200);
    fenster.setAutoFillBackground(true);
    fenster.setPalette(QPalette(Qt::black));
    auto* kind = new Flaeche(&fenster);
    kind->grund = grund;
    kind->blau = blau;
    const QRect ort(120, 60, 80, 60);
    kind->setGeometry(ort);
    QImage soll(fenster.size(), QImage::Format_ARGB32_Premultiplied);
    soll.fill(Qt::black);
    {
        QPainter p(&soll);
        p.drawImage(ort.topLeft(), direkt({{4, 3}}, blau, grund));
    }
    for (int bild = 1; bild <= 2; ++bild) {
        SCOPED_TRACE(bild);
        const QImage b = fenster.grab().toImage().convertToFormat(soll.format());
        EXPECT_LE(PixelAbweichung::vormultipliziert(b, soll), 2);
        EXPECT_EQ(kind->z.erneuerungen(), 1);
    }
}
