#include "Vokami/Agent/BestaetigungPanel.h"

#include "Vokami/Agent/SichtbarerText.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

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
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                    " border-radius: 16px; padding: 9px 18px; }")
                         .arg(fuellung.name(QColor::HexArgb), schriftfarbe.name()));
    return b;
}

} // namespace

BestaetigungPanel::BestaetigungPanel(const Bestaetigungsfrage& frage)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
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
        textLabel(SichtbarerText::aus(frage.text), schrift(15, QFont::Medium), Qt::white);
    frageLabel->setObjectName(QStringLiteral("frage"));
    inhaltSpalte->addWidget(frageLabel);
    if (!frage.block.isEmpty()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
        mono.setPixelSize(13);
        auto* block = textLabel(SichtbarerText::aus(frage.block), mono, Qt::white);
        block->setObjectName(QStringLiteral("block"));
        block->setWordWrap(true);
        block->setMargin(8);
        block->setAutoFillBackground(true);
        QPalette p = block->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255, 20));
        block->setPalette(p);
        inhaltSpalte->addWidget(block);
    }
    bereich_ = new QScrollArea;
    bereich_->setObjectName(QStringLiteral("bereich"));
    bereich_->setWidget(inhalt);
    bereich_->setWidgetResizable(true);
    bereich_->setFrameShape(QFrame::NoFrame);
    bereich_->setFocusPolicy(Qt::NoFocus);
    bereich_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bereich_->viewport()->setAutoFillBackground(false);
    inhalt->setStyleSheet(QStringLiteral("background: transparent;"));
    spalte->addWidget(bereich_, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(10);
    knoepfe->addStretch(1);
    QColor abbrechenFuellung(Qt::white);
    abbrechenFuellung.setAlphaF(0.1f);
    QColor okFuellung = akzent;
    okFuellung.setAlphaF(0.9f);
    abbrechen_ =
        knopf(Texte::text(QStringLiteral("bestaetigung.abbrechen")), abbrechenFuellung, Qt::white);
    abbrechen_->setObjectName(QStringLiteral("abbrechen"));
    ok_ = knopf(Texte::text(QStringLiteral("bestaetigung.ok")), okFuellung, Qt::black);
    ok_->setObjectName(QStringLiteral("ok"));
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(ok_);
    spalte->addLayout(knoepfe);
    connect(abbrechen_, &QPushButton::clicked, this, [this] { antworte(false); });
    connect(ok_, &QPushButton::clicked, this, [this] { antworte(true); });

    // Height: what the question needs, up to the cap; beyond it the area scrolls.
    const int innenBreite = breite - 2 * kartenRand;
    const int inhaltHoehe = inhaltSpalte->hasHeightForWidth()
                                ? inhaltSpalte->heightForWidth(innenBreite)
                                : inhalt->sizeHint().height();
    const int rest =
        2 * kartenRand + 2 * 16 + titel->sizeHint().height() + ok_->sizeHint().height();
    const int hoehe = std::min(maxHoehe, rest + inhaltHoehe + 2);
    setFixedSize(breite, hoehe);
}

void BestaetigungPanel::platziere() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center().x() - width() / 2, r.center().y() - height() / 2);
    }
}

void BestaetigungPanel::antworte(bool ja) {
    if (beantwortet_) return;
    beantwortet_ = true;
    ok_->setEnabled(false);
    abbrechen_->setEnabled(false);
    beiAntwort(ja);
}

void BestaetigungPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), karte);
    QColor rahmen(Qt::white);
    rahmen.setAlphaF(0.12f);
    p.setPen(QPen(rahmen, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 20, 20);
}
