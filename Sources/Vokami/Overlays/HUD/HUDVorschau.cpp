#include "Vokami/Overlays/HUD/HUDVorschau.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Takt.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Glas/GlasFlaeche.h"
#include "Vokami/Overlays/HUD/EnergyViz.h"
#include "Vokami/Overlays/HUD/HUDAltViz.h"
#include "Vokami/Overlays/HUD/HUDPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

HUDVorschau::HUDVorschau(HUDStil stil, QColor farbe, double groesse, QWidget* parent)
    : QWidget(parent)
    , stil_(stil)
    , farbe_(std::move(farbe))
    , groesse_(groesse)
    , nullpunkt_(Zeit::jetzt()) {
    setFixedHeight(hoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    bool zahl = false;
    const double stehend = qEnvironmentVariable("VOKAMI_VORSCHAU_ZEIT").toDouble(&zahl);
    if (zahl && std::isfinite(stehend)) stehendeZeit_ = stehend;
    takt_.setInterval(bildIntervallMs);
    connect(&takt_, &QTimer::timeout, this, [this] {
        if (visibleRegion().isEmpty()) {
            // Scrolled out of its page: no frames until a paint shows it again.
            takt_.stop();
        } else {
            // Painted at once: a posted update would wake the event loop once more per frame.
            imTakt_ = true;
            repaint();
            imTakt_ = false;
        }
    });
}

void HUDVorschau::setzeGroesse(double groesse) {
    groesse_ = groesse;
    update();
}

void HUDVorschau::setzeStil(HUDStil stil) {
    stil_ = stil;
    update();
}

void HUDVorschau::setzeFarbe(const QColor& farbe) {
    farbe_ = farbe;
    update();
}

HUDStil HUDVorschau::stilAus(const QString& rohwert) {
    return HUDStil::ausRohwert(rohwert).value_or(HUDStil::energie);
}

double HUDVorschau::level(double t) {
    return (std::sin(2.3 * t) * 0.5 + 0.5) * 0.34 + 0.32;
}

double HUDVorschau::progress(double t) {
    return 0.5 - std::cos(0.6 * t) * 0.5;
}

void HUDVorschau::male(QPainter& p, QSizeF bereich, HUDStil stil, const QColor& farbe,
                       double groesse, double t) {
    Zwischenbilder einmalig;
    male(p, bereich, stil, farbe, groesse, t, einmalig);
}

namespace {

// Clears the pixels of m's image that the shape covers fully, leaving its edge.
void loescheVolleDeckung(QPainter& m, const QPainterPath& form) {
    const QSize groesse(m.device()->width(), m.device()->height());
    QImage deckung(groesse, QImage::Format_Alpha8);
    deckung.fill(0);
    {
        QPainter d(&deckung);
        d.setRenderHint(QPainter::Antialiasing);
        d.setTransform(m.deviceTransform());
        d.fillPath(form, Qt::black);
    }
    QRegion voll;
    for (int y = 0; y < groesse.height(); ++y) {
        const uchar* z = deckung.constScanLine(y);
        for (int x = 0; x < groesse.width(); ++x) {
            if (z[x] != 255) continue;
            const int anfang = x;
            while (x + 1 < groesse.width() && z[x + 1] == 255)
                ++x;
            voll += QRect(anfang, y, x - anfang + 1, 1);
        }
    }
    m.save();
    m.resetTransform();
    m.setClipRegion(voll);
    m.setCompositionMode(QPainter::CompositionMode_Clear);
    m.fillRect(QRect(QPoint(0, 0), groesse), Qt::black);
    m.restore();
}

} // namespace

void HUDVorschau::male(QPainter& p, QSizeF bereich, HUDStil stil, const QColor& farbe,
                       double groesse, double t, Zwischenbilder& zwischen, const QColor& grund) {
    const QRectF rahmen(QPointF(0, 0), bereich);
    // The plate's shape is needed only where a kept image or mask is made afresh.
    std::optional<QPainterPath> formBau;
    const auto form = [&]() -> const QPainterPath& {
        if (!formBau) {
            formBau.emplace();
            formBau->setFillRule(Qt::WindingFill);
            formBau->addRoundedRect(rahmen, eckRadius, eckRadius);
        }
        return *formBau;
    };
    const Zwischenbild::Schluessel flaeche{bereich.width(), bereich.height()};
    const Zwischenbild::Schluessel plattenSchluessel{bereich.width(), bereich.height(), grund};
    const auto malePlatte = [&](QPainter& m) {
        m.fillRect(rahmen, grund);
        m.fillPath(form(), Farben::srgb(0, 0, 0, 0.28));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (grund.alpha() == 255) {
        // Over an opaque ground the plate is one colour up to its rounded corners, which
        // are put back last: a fill, where a copy of the plate's image read it all again.
        if (zwischen.plattenGrund != grund) {
            // The plate's own pixel at its centre.
            QImage punkt(1, 1, QImage::Format_ARGB32_Premultiplied);
            {
                QPainter m(&punkt);
                m.setRenderHint(QPainter::Antialiasing);
                m.translate(-rahmen.center());
                malePlatte(m);
            }
            zwischen.plattenGrund = grund;
            zwischen.plattenFarbe = QColor::fromRgba(punkt.pixel(0, 0));
        }
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rahmen, zwischen.plattenFarbe);
        p.restore();
    } else {
        // The plate over the ground in one image.
        zwischen.platte.male(p, rahmen, plattenSchluessel, malePlatte);
    }

    // The drawing fills the whole preview, scaled about its centre; no edge masks here.
    const QPointF mitte = rahmen.center();
    const auto skaliere = [&](QPainter& m) {
        m.translate(mitte);
        m.scale(groesse, groesse);
        m.translate(-mitte);
    };
    const HUDPalette palette(farbe);
    const auto maleViz = [&](QPainter& m) {
        if (stil == HUDStil::energie)
            EnergyViz{progress(t), level(t), t, palette}.male(m, bereich, &zwischen.glut);
        else
            HUDAltViz{stil, progress(t), level(t), t, palette}.male(m, bereich);
    };
    if (grund.alpha() == 255) {
        // Every look only lays its passes over what is there, so on an opaque ground it is
        // drawn straight onto the plate, and the plate's rounded corners are put back over
        // it: the preview's own edges clip the rest.
        p.save();
        skaliere(p);
        maleViz(p);
        p.restore();
        zwischen.ecken.male(p, rahmen, plattenSchluessel, [&](QPainter& m) {
            malePlatte(m);
            loescheVolleDeckung(m, form());
        });
    } else {
        // A layer kept inside the rounded plate by the plate's stored coverage: a clip path
        // would make every fill of the frame a clipped one.
        Ebene ebene(p, rahmen);
        QPainter& m = ebene.maler();
        skaliere(m);
        maleViz(m);
        ebene.beschneide(form(), zwischen.form, flaeche);
        ebene.setzeAuf(p);
    }

    // The inner half of a one-pixel outline centred on the edge.
    zwischen.rand.male(p, rahmen, flaeche, [&](QPainter& m) {
        QPainterPath innen;
        innen.setFillRule(Qt::WindingFill);
        innen.addRoundedRect(rahmen.adjusted(0.25, 0.25, -0.25, -0.25), eckRadius - 0.25,
                             eckRadius - 0.25);
        m.setBrush(Qt::NoBrush);
        m.setPen(QPen(Farben::srgb(1, 1, 1, 0.08), 0.5));
        m.drawPath(innen);
    });
    p.restore();
}

double HUDVorschau::zeit(double spaeter) const {
    return stehendeZeit_.value_or(Zeit::jetzt() - nullpunkt_ + spaeter);
}

void HUDVorschau::maleBild(QImage& bild, const Bildwerte& werte, double t) {
    const QSize pixel = (QSizeF(werte.flaeche) * werte.dpr).toSize();
    if (bild.size() != pixel || bild.devicePixelRatio() != werte.dpr) {
        bild = QImage(pixel, QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(werte.dpr);
    }
    QPainter b(&bild);
    male(b, QSizeF(werte.flaeche), werte.stil, werte.farbe, werte.groesse, t, zwischen_,
         werte.grund);
}

void HUDVorschau::paintEvent(QPaintEvent*) {
    // The frame drawn ahead is done before anything here touches what it draws with.
    voraus_.warte();
    const std::optional<QColor> deckend = deckenderGrund();
    if (deckend) {
        // Over an opaque ground the frame covers the whole preview: drawn into an image of its
        // own and copied, its passes run as the HUD's own frames do on their images, and its
        // dots go straight into pixels, not each through a layer onto the window.
        const Bildwerte werte{stil_, farbe_, groesse_, size(), devicePixelRatioF(), *deckend};
        // A frame was drawn ahead exactly when its values are kept.
        if (imTakt_ && naechsteWerte_ == werte)
            std::swap(bild_, naechstes_);
        else
            maleBild(bild_, werte, zeit());
        naechsteWerte_.reset();
        {
            QPainter p(this);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPointF(0, 0), bild_);
        }
        if (!takt_.isActive()) pruefeTakt();
        if (takt_.isActive()) {
            // The next tick's frame, for the time it will show.
            naechsteWerte_ = werte;
            const double t = zeit(bildIntervallMs / 1000.0);
            voraus_.beginne([this, werte, t] { maleBild(naechstes_, werte, t); });
        }
        return;
    }
    {
        QPainter p(this);
        male(p, QSizeF(size()), stil_, farbe_, groesse_, zeit(), zwischen_, Qt::transparent);
    }
    if (!takt_.isActive()) pruefeTakt();
}

void HUDVorschau::pruefeTakt() {
    // A window behind others, minimised or hidden shows nothing new: no frames.
    Takt::schalte(takt_, isVisible() && isActiveWindow() && !visibleRegion().isEmpty());
}

std::optional<QColor> HUDVorschau::deckenderGrund() const {
    // Asked of the surface each time, not kept: what stands beneath may change.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (const auto* flaeche = qobject_cast<const GlasFlaeche*>(w))
            return GlasFlaeche::deckend(flaeche->material(), flaeche->aktiv());
    return std::nullopt;
}

void HUDVorschau::pruefeGrund() {
    setAttribute(Qt::WA_OpaquePaintEvent, deckenderGrund().has_value());
}

void HUDVorschau::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    pruefeGrund();
    pruefeTakt();
}

void HUDVorschau::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    pruefeTakt();
}

bool HUDVorschau::event(QEvent* ereignis) {
    const bool erledigt = QWidget::event(ereignis);
    // The window's activation reaches its visible children as these two.
    if (ereignis->type() == QEvent::WindowActivate || ereignis->type() == QEvent::WindowDeactivate)
        pruefeTakt();
    return erledigt;
}
