#include "Vokami/Agent/BestaetigungPanel.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Agent/Fragetext.h"
#include "Vokami/Agent/SichtbarerText.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kartenRand = 22;
const QColor akzent = QColor::fromRgbF(0.49f, 0.84f, 1.0f);
const QColor karte = QColor::fromRgbF(0.06f, 0.09f, 0.14f);

QFont schrift(int pixel, QFont::Weight gewicht) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel);
    f.setWeight(gewicht);
    return f;
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& farbe) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    return l;
}

QPushButton* knopf(const QString& text, const QColor& fuellung, const QColor& schriftfarbe) {
    auto* b = new QPushButton(text);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFont(schrift(14, QFont::DemiBold));
    b->setCursor(Qt::PointingHandCursor);
    // Disabled: the same shape, faded, so a button that does not answer looks it.
    QColor blassFuellung = fuellung;
    blassFuellung.setAlphaF(fuellung.alphaF() / 3);
    QColor blassSchrift = schriftfarbe;
    blassSchrift.setAlphaF(0.45f);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                    " border-radius: 16px; padding: 9px 18px; }"
                                    " QPushButton:disabled { background: %3; color: %4; }")
                         .arg(fuellung.name(QColor::HexArgb), schriftfarbe.name(QColor::HexArgb),
                              blassFuellung.name(QColor::HexArgb),
                              blassSchrift.name(QColor::HexArgb)));
    return b;
}

QPainterPath kartenForm(const QRectF& r) {
    QPainterPath form;
    form.addRoundedRect(r, BestaetigungPanel::eckenRadius, BestaetigungPanel::eckenRadius);
    return form;
}

} // namespace

BestaetigungPanel::BestaetigungPanel(const Bestaetigungsfrage& frage,
                                     std::shared_ptr<const Kompositor> kompositor, Planer* planer)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint)
    , kompositor_(std::move(kompositor))
    , planer_(planer) {
    if (!planer_) {
        static QtPlaner echt;
        planer_ = &echt;
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("bestaetigung"));
    setWindowTitle(Texte::text(QStringLiteral("bestaetigung.titel")));

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(kartenRand, kartenRand, kartenRand, kartenRand);
    spalte->setSpacing(16);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto* siegel = textLabel(QStringLiteral("✔"), schrift(15, QFont::Bold), akzent);
    siegel->setWordWrap(false);
    kopf->addWidget(siegel);
    QColor titelFarbe(Qt::white);
    titelFarbe.setAlphaF(0.7f);
    auto* titel = textLabel(Texte::text(QStringLiteral("bestaetigung.titel")),
                            schrift(13, QFont::DemiBold), titelFarbe);
    titel->setObjectName(QStringLiteral("titel"));
    kopf->addWidget(titel, 1);
    spalte->addLayout(kopf);

    // The question and the command scroll together once they outgrow the cap.
    auto* inhalt = new QWidget;
    inhalt->setAutoFillBackground(false);
    auto* inhaltSpalte = new QVBoxLayout(inhalt);
    inhaltSpalte->setContentsMargins(0, 0, 0, 0);
    inhaltSpalte->setSpacing(10);
    auto* frageLabel =
        new Fragetext(SichtbarerText::zeile(frage.text), schrift(15, QFont::Medium), Qt::white);
    frageLabel->setObjectName(QStringLiteral("frage"));
    inhaltSpalte->addWidget(frageLabel);
    if (!frage.block.isEmpty()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
        mono.setPixelSize(13);
        constexpr int blockRand = 8;
        auto* block = new Fragetext(SichtbarerText::aus(frage.block), mono, Qt::white, blockRand);
        block->setObjectName(QStringLiteral("block"));
        block->setAutoFillBackground(true);
        QPalette p = block->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255, 20));
        block->setPalette(p);
        inhaltSpalte->addWidget(block);
    }
    bereich_ = new QScrollArea;
    bereich_->setObjectName(QStringLiteral("bereich"));
    bereich_->setWidgetResizable(true);
    bereich_->setFrameShape(QFrame::NoFrame);
    bereich_->setFocusPolicy(Qt::NoFocus);
    bereich_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bereich_->viewport()->setAutoFillBackground(false);
    inhalt->setStyleSheet(QStringLiteral("background: transparent;"));
    spalte->addWidget(bereich_, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(10);
    QColor hinweisFarbe(Qt::white);
    hinweisFarbe.setAlphaF(0.6f);
    hinweis_ = textLabel(Texte::text(QStringLiteral("bestaetigung.weiterlesen")),
                         schrift(12, QFont::Normal), hinweisFarbe);
    hinweis_->setObjectName(QStringLiteral("hinweis"));
    // Hidden, it keeps its room: the buttons never move under the pointer.
    QSizePolicy raum = hinweis_->sizePolicy();
    raum.setRetainSizeWhenHidden(true);
    hinweis_->setSizePolicy(raum);
    knoepfe->addWidget(hinweis_, 1);
    QColor abbrechenFuellung(Qt::white);
    abbrechenFuellung.setAlphaF(0.1f);
    QColor okFuellung = akzent;
    okFuellung.setAlphaF(0.9f);
    abbrechen_ =
        knopf(Texte::text(QStringLiteral("bestaetigung.abbrechen")), abbrechenFuellung, Qt::white);
    abbrechen_->setObjectName(QStringLiteral("abbrechen"));
    ok_ = knopf(Texte::text(QStringLiteral("bestaetigung.ok")), okFuellung, Qt::black);
    ok_->setObjectName(QStringLiteral("ok"));
    // Until armed, and OK until everything has been in view.
    ok_->setEnabled(false);
    abbrechen_->setEnabled(false);
    ok_->installEventFilter(this);
    abbrechen_->installEventFilter(this);
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(ok_);
    spalte->addLayout(knoepfe);
    connect(abbrechen_, &QPushButton::clicked, this, [this] { antworte(false); });
    connect(ok_, &QPushButton::clicked, this, [this] { antworte(true); });

    // However the view moved (wheel, drag, keys, a new size): the end in view arms OK.
    QScrollBar* leiste = bereich_->verticalScrollBar();
    leiste->installEventFilter(this);
    connect(leiste, &QScrollBar::valueChanged, this, [this] { merkeSichtbares(); });
    connect(leiste, &QScrollBar::rangeChanged, this, [this] { merkeSichtbares(); });

    // Height: what the question needs, up to the cap; beyond it the area scrolls.
    const int innenBreite = breite - 2 * kartenRand;
    const auto inhaltHoehe = [&](int b) {
        return inhaltSpalte->hasHeightForWidth() ? inhaltSpalte->heightForWidth(b)
                                                 : inhalt->sizeHint().height();
    };
    const int hinweisBreite = innenBreite - abbrechen_->sizeHint().width() -
                              ok_->sizeHint().width() - 2 * knoepfe->spacing();
    const int knopfZeile = std::max({ok_->sizeHint().height(), abbrechen_->sizeHint().height(),
                                     hinweis_->heightForWidth(std::max(hinweisBreite, 1))});
    const int rest = 2 * kartenRand + 2 * 16 + titel->sizeHint().height() + knopfZeile;
    // Each width the text is asked for costs a layout of all of it. So it is measured
    // first beside a scroll bar, and a question that needs one is laid out only there,
    // at the width it is shown in: its bar stays (the area would otherwise search, width
    // by width, for one that lets it go), and the area gets its size before its content
    // (it would ask at its default size).
    const int mitLeiste = innenBreite - leiste->sizeHint().width();
    int hoehe = rest + inhaltHoehe(mitLeiste) + 2;
    const bool rollt = hoehe > maxHoehe;
    if (rollt)
        bereich_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    else
        hoehe = rest + inhaltHoehe(innenBreite) + 2;
    hoehe = std::min(maxHoehe, hoehe);
    bereich_->resize(innenBreite, std::max(hoehe - rest, 1));
    bereich_->viewport()->resize(rollt ? mitLeiste : innenBreite, std::max(hoehe - rest, 1));
    bereich_->setWidget(inhalt);
    setFixedSize(breite, hoehe);
}

BestaetigungPanel::~BestaetigungPanel() = default;

void BestaetigungPanel::platziere() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center().x() - width() / 2, r.center().y() - height() / 2);
    }
}

void BestaetigungPanel::antworte(bool ja) {
    if (beantwortet_ || !scharf_ || (ja && !ganzGesehen_)) return;
    beantwortet_ = true;
    gibTastenFrei();
    aktualisiereKnoepfe();
    log().schreibe(ja ? QStringLiteral("Bestätigung: OK")
                      : QStringLiteral("Bestätigung: Abbrechen"));
    beiAntwort(ja);
}

void BestaetigungPanel::zieheZurueck() {
    beantwortet_ = true;
    gibTastenFrei();
    aktualisiereKnoepfe();
}

void BestaetigungPanel::aktualisiereKnoepfe() {
    abbrechen_->setEnabled(scharf_ && !beantwortet_);
    ok_->setEnabled(scharf_ && ganzGesehen_ && !beantwortet_);
    // The hint says what OK still waits for, and only that.
    hinweis_->setHidden(ganzGesehen_ || beantwortet_);
}

bool BestaetigungPanel::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::MouseButtonPress) {
        // A disabled button never sees the click; only one before arming is worth a line.
        if (!scharf_ && !beantwortet_ && (objekt == ok_ || objekt == abbrechen_))
            log().schreibe(QStringLiteral("Bestätigung: Klick vor der Freigabe ignoriert"));
        if (objekt == bereich_->verticalScrollBar()) nimmTasten();
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void BestaetigungPanel::mousePressEvent(QMouseEvent* ereignis) {
    // A click on the text (it ignores the press, which ends here) or the card.
    nimmTasten();
    QWidget::mousePressEvent(ereignis);
}

void BestaetigungPanel::leaveEvent(QEvent* ereignis) {
    gibTastenFrei();
    QWidget::leaveEvent(ereignis);
}

void BestaetigungPanel::nimmTasten() {
    // The panel never takes the focus from the window the agent may type into; a click on
    // it borrows the keyboard instead, until the pointer leaves it or it goes.
    if (beantwortet_ || !isVisible() || keyboardGrabber() == this) return;
    grabKeyboard();
    log().schreibe(QStringLiteral("Bestätigung: Tasten zum Blättern"));
}

void BestaetigungPanel::gibTastenFrei() {
    if (keyboardGrabber() == this) releaseKeyboard();
}

void BestaetigungPanel::keyPressEvent(QKeyEvent* ereignis) {
    // Only keys that move the view: Return and Escape answer nothing.
    QScrollBar* leiste = bereich_->verticalScrollBar();
    switch (ereignis->key()) {
    case Qt::Key_End:
        leiste->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Home:
        leiste->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        leiste->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_PageUp:
        leiste->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_Down:
        leiste->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        leiste->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    default:
        QWidget::keyPressEvent(ereignis);
        return;
    }
    ereignis->accept();
}

void BestaetigungPanel::merkeSichtbares() {
    if (ganzGesehen_ || !isVisible()) return;
    const QScrollBar* leiste = bereich_->verticalScrollBar();
    // The end of the text is in view: at the bottom, or nothing to scroll.
    if (leiste->value() < leiste->maximum()) return;
    ganzGesehen_ = true;
    aktualisiereKnoepfe();
    log().schreibe(QStringLiteral("Bestätigung: Ende gesehen"));
}

void BestaetigungPanel::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (!kompositor_) kompositor_ = erzeugeKompositor();
    solide_ = !kompositor_->aktiv();
    if (solide_)
        setMask(QRegion(kartenForm(rect()).toFillPolygon().toPolygon(), Qt::WindingFill));
    else
        clearMask();
    merkeSichtbares();
    // Once more after the layout's queued requests, should any still change the range.
    QTimer::singleShot(0, this, [this] { merkeSichtbares(); });
    // Every show arms anew: what became visible has to be in view a moment first.
    scharf_ = false;
    aktualisiereKnoepfe();
    const quint64 zeigung = ++zeigung_;
    planer_->plane(scharfMs, this, [this, zeigung] {
        if (zeigung != zeigung_ || !isVisible() || scharf_) return;
        scharf_ = true;
        aktualisiereKnoepfe();
        log().schreibe(QStringLiteral("Bestätigung: Knöpfe bereit"));
    });
}

void BestaetigungPanel::hideEvent(QHideEvent* ereignis) {
    gibTastenFrei();
    QWidget::hideEvent(ereignis);
    ++zeigung_;
    scharf_ = false;
    aktualisiereKnoepfe();
}

void BestaetigungPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fuellung = karte;
    if (!solide_) fuellung.setAlphaF(0.96f);
    p.fillPath(kartenForm(r), fuellung);
    QColor rahmen(Qt::white);
    rahmen.setAlphaF(0.12f);
    p.setPen(QPen(rahmen, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(kartenForm(r));
}
