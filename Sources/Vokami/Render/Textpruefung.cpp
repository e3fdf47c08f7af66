#include "Vokami/Render/Textpruefung.h"

#include <QAbstractSpinBox>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>

namespace Textpruefung {

namespace {

// A glyph run may poke out of its box by antialiasing and rounding.
constexpr double toleranz = 1.0;

class AufzeichnungsMotor final : public QPaintEngine {
public:
    AufzeichnungsMotor()
        : QPaintEngine(QPaintEngine::AllFeatures) {}

    QString wo;
    QList<Befund>* befunde = nullptr;
    QList<Lauf>* gemalt = nullptr;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}

    void drawTextItem(const QPointF& punkt, const QTextItem& item) override {
        const QString text = item.text();
        merke(punkt, text, item.width());
        if (text.trimmed().isEmpty() || !befunde) return;
        const QRectF run(punkt.x(), punkt.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        if (!alleZeichenDa(text, item.font()))
            befunde->append({Befund::Art::fehlendesZeichen, text, wo, run, {}});
        // Everything in device coordinates: the painter's own clip and the system clip a
        // widget render sets both narrow what shows.
        QPainter* p = painter();
        if (!p) return;
        const QTransform t = p->deviceTransform();
        const QRectF lauf = t.mapRect(run);
        std::optional<QRectF> box;
        if (p->hasClipping()) box = t.mapRect(p->clipBoundingRect());
        const QRegion system = systemClip();
        if (!system.isEmpty())
            box = box ? box->intersected(QRectF(system.boundingRect()))
                      : QRectF(system.boundingRect());
        if (!box) return;
        // A run wholly outside is not shown at all (scrolled away). A line cut at the top or
        // bottom edge of a scrolling list is scrolled half out, not too big: only a box
        // narrower than the run, or lower than one line of it, cuts the text itself.
        if (!box->intersects(lauf)) return;
        const bool raus = lauf.left() < box->left() - toleranz ||
                          lauf.right() > box->right() + toleranz ||
                          lauf.height() > box->height() + toleranz;
        if (raus) befunde->append({Befund::Art::abgeschnitten, text, wo, lauf, *box});
    }

private:
    double grundlinie_ = 0;
    double ende_ = 0;

    // A change of script or font splits one line into runs that follow each other on the
    // same baseline ("操作" and "を" of one Japanese line): joined, they are the line.
    void merke(const QPointF& punkt, const QString& text, qreal breite) {
        const QPainter* p = painter();
        if (!gemalt || !p) return;
        const QTransform t = p->deviceTransform();
        const QPointF anfang = t.map(punkt);
        if (!gemalt->isEmpty() && gemalt->last().wo == wo && qAbs(anfang.y() - grundlinie_) < 0.5 &&
            qAbs(anfang.x() - ende_) < 0.5)
            gemalt->last().text += text;
        else
            gemalt->append({text, wo});
        grundlinie_ = anfang.y();
        ende_ = t.map(QPointF(punkt.x() + breite, punkt.y())).x();
    }
};

class Aufzeichner final : public QPaintDevice {
public:
    explicit Aufzeichner(QSize groesse)
        : groesse_(groesse) {}
    ~Aufzeichner() override = default;

    // Painting never changes the device, only what the engine records.
    mutable AufzeichnungsMotor motor;

    QPaintEngine* paintEngine() const override { return &motor; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return groesse_.width();
        case PdmHeight:
            return groesse_.height();
        case PdmWidthMM:
            return int(groesse_.width() * 25.4 / 96);
        case PdmHeightMM:
            return int(groesse_.height() * 25.4 / 96);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize groesse_;
};

bool istTextfeld(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

} // namespace

QString name(const QWidget* w) {
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) n += u'#' + w->objectName();
    return n;
}

QString Befund::beschreibung() const {
    const auto r = [](const QRectF& x) {
        return QStringLiteral("%1,%2 %3×%4")
            .arg(x.x(), 0, 'f', 1)
            .arg(x.y(), 0, 'f', 1)
            .arg(x.width(), 0, 'f', 1)
            .arg(x.height(), 0, 'f', 1);
    };
    if (art == Art::fehlendesZeichen)
        return QStringLiteral("%1: Zeichen fehlt in \"%2\"").arg(wo, text);
    return QStringLiteral("%1: \"%2\" abgeschnitten (Text %3, Feld %4)")
        .arg(wo, text, r(textBox), r(box));
}

bool alleZeichenDa(const QString& text, const QFont& schrift) {
    QTextLayout layout(text, schrift);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun& lauf : layout.glyphRuns())
        for (const quint32 glyphe : lauf.glyphIndexes())
            if (glyphe == 0) return false;
    return true;
}

QList<Befund> pruefe(QSize groesse, const QString& name,
                     const std::function<void(QPainter&)>& maler, QList<Lauf>* gemalt) {
    QList<Befund> befunde;
    Aufzeichner geraet(groesse);
    geraet.motor.befunde = &befunde;
    geraet.motor.gemalt = gemalt;
    geraet.motor.wo = name;
    QPainter p(&geraet);
    maler(p);
    p.end();
    return befunde;
}

QList<Befund> pruefe(QWidget& wurzel, QList<Lauf>* gemalt) {
    QList<Befund> befunde;
    QList<QWidget*> alle{&wurzel};
    alle += wurzel.findChildren<QWidget*>();
    for (QWidget* w : alle) {
        if (w != &wurzel && !w->isVisibleTo(&wurzel)) continue;
        if (w->isWindow() && w != &wurzel) continue;
        if (istTextfeld(w) || w->size().isEmpty()) continue;
        befunde += pruefe(
            w->size(), name(w),
            [&](QPainter& p) {
                // Each widget alone, scrolled into view or not: its text is checked against
                // the boxes it paints into, its children come on their own.
                w->render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
            },
            gemalt);
    }
    return befunde;
}

} // namespace Textpruefung
