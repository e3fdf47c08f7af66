/*
 * Lays out the appearance controls as a column of cards under a live preview. The controls are
 * bound to model fields, and the preview, the colour button's fill and the size caption follow the
 * model rather than the controls. A change made elsewhere therefore reaches them by the same route
 * as one made here. Only the colour button writes to the model directly, after asking waehleFarbe.
 */
#include "Vokami/Einstellungsfenster/HUDSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/StufenBindung.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Overlays/HUD/HUDVorschau.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Texte/Texte.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using Feld = SettingsModel::Feld;

namespace {

using SeitenText::t;

// Gives one switch a card of its own so that it can carry its own footnote. The card is appended
// to the column here, so the order of the calls is the order on the page.
Schalter* schalterKarte(QVBoxLayout* spalte, const char* label, const char* fuss,
                        SettingsModel& model, Feld feld) {
    auto* karte = new Karte(std::nullopt, t(fuss));
    auto* s = new Schalter(t(label));
    karte->fuegeHinzu(Bausteine::zeile(t(label), s));
    Bindung::schalter(s, model, feld);
    spalte->addWidget(karte);
    return s;
}

// Draws the same waveform at the given size; a small one and a large one mark the two ends of the
// size slider.
QLabel* welle(int pixel) {
    auto* l = new QLabel;
    l->setPixmap(Piktogramme::icon(QStringLiteral("waveform.circle"), Stil::sekundaer(), pixel)
                     .pixmap(pixel, pixel));
    return l;
}

} // namespace

QString HUDSeite::groesseLabel(double groesse) {
    // Rounding matters because 1.15 * 100 comes out just under 115 in floating point and a plain
    // cast would show 114. Infinity and NaN have no integer value, so they are shown as "0 %".
    const double prozent = std::round(groesse * 100.0);
    return QString::number(std::isfinite(prozent) ? qint64(prozent) : 0) + QStringLiteral(" %");
}

HUDSeite::HUDSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    // A cancelled dialog yields an invalid colour, which becomes "nothing chosen". The click
    // handler looks the function up at each click, so a replacement assigned later takes effect.
    waehleFarbe = [](const QColor& aktuell, QWidget* eltern) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(aktuell, eltern);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    SettingsModel& model = kontext.model();
    QPointer<SettingsModel> m(&model);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    // The preview starts from the model's present style, colour and size; the folge calls at the
    // end keep it up to date.
    vorschau_ =
        new HUDVorschau(HUDVorschau::stilAus(model.text(Feld::hudStil)),
                        model.wertAls<QColor>(Feld::hudFarbe), model.zahl(Feld::hudGroesse));
    spalte->addWidget(vorschau_);

    auto* stilKarte = new Karte(std::nullopt, t("hud.animation.fuss"), this);
    stil_ = new QComboBox;
    // The raw value travels as the entry's data beside the translated title, so the stored style
    // doesn't depend on the interface language.
    for (const HUDStil& s : HUDStil::alle())
        stil_->addItem(Texte::text(s.titelKey()), s.rohwert());
    stil_->setAccessibleName(t("hud.animation"));
    stilKarte->fuegeHinzu(Bausteine::zeile(t("hud.animation"), stil_));
    Bindung::auswahl(stil_, model, Feld::hudStil);
    spalte->addWidget(stilKarte);

    auto* farbKarte = new Karte(std::nullopt, t("hud.farbe.fuss"), this);
    farbe_ = new QPushButton;
    farbe_->setFixedSize(44, 24);
    farbe_->setAccessibleName(t("hud.farbe"));
    farbKarte->fuegeHinzu(Bausteine::zeile(t("hud.farbe"), farbe_));
    // The dialog gets the colour the model holds at the time of the click, and window() as its
    // parent rather than this page.
    connect(farbe_, &QPushButton::clicked, this, [this, m] {
        if (!m || !waehleFarbe) return;
        const auto c = waehleFarbe(m->wertAls<QColor>(Feld::hudFarbe), window());
        if (!c) return;
        QColor deckend = *c;
        // Forces full opacity whatever the chooser returns: a half-transparent red is stored as
        // solid red.
        deckend.setAlphaF(1.0);
        m->setze(Feld::hudFarbe, deckend);
    });
    spalte->addWidget(farbKarte);

    auto* groesseKarte = new Karte(std::nullopt, t("hud.groesse.fuss"), this);
    groesse_ = new QSlider(Qt::Horizontal);
    // The slider counts whole steps, with 0.05 per step handed to StufenBindung::schieber below:
    // 12 * 0.05 = 0.6 at the left end and 32 * 0.05 = 1.6 at the right, or 60 % to 160 %.
    groesse_->setRange(12, 32);
    groesse_->setPageStep(1);
    groesse_->setAccessibleName(t("hud.groesse"));
    groesseText_ = new QLabel;
    // A fixed width keeps the slider from changing length when the caption goes from two digits to
    // three.
    groesseText_->setFixedWidth(56);
    groesseText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groesseText_->setFont(Schrift::system(13, Schrift::Gewicht::mittel));
    groesseText_->setStyleSheet(
        QStringLiteral("color: %1;").arg(Stil::css(QColor::fromRgbF(0.85, 0.85, 0.85))));
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(12);
    reihe->addWidget(welle(11));
    reihe->addWidget(groesse_, 1);
    reihe->addWidget(welle(19));
    reihe->addWidget(groesseText_);
    groesseKarte->fuegeHinzu(reihe);
    StufenBindung::schieber(groesse_, model, Feld::hudGroesse, 0.05);
    spalte->addWidget(groesseKarte);

    pille_ = schalterKarte(spalte, "hud.pille", "hud.pille.fuss", model, Feld::livePilleAktiv);

    auto* anzeigeKarte = new Karte(std::nullopt, t("anzeige.stil.fuss"), this);
    anzeigeStil_ = new QComboBox;
    // "pille" and "insel" are the values kept as data; only the visible text is translated.
    anzeigeStil_->addItem(t("anzeige.stil.pille"), QStringLiteral("pille"));
    anzeigeStil_->addItem(t("anzeige.stil.insel"), QStringLiteral("insel"));
    anzeigeStil_->setAccessibleName(t("anzeige.stil"));
    anzeigeKarte->fuegeHinzu(Bausteine::zeile(t("anzeige.stil"), anzeigeStil_));
    Bindung::auswahl(anzeigeStil_, model, Feld::liveAnzeigeStil);
    spalte->addWidget(anzeigeKarte);

    ai_ = schalterKarte(spalte, "anzeige.ai", "anzeige.ai.fuss", model, Feld::aiVerlaufAktiv);
    aurora_ =
        schalterKarte(spalte, "anzeige.aurora", "anzeige.aurora.fuss", model, Feld::auroraAktiv);

    Bindung::folge(model, Feld::hudStil, vorschau_, [this, m] {
        vorschau_->setzeStil(HUDVorschau::stilAus(m->text(Feld::hudStil)));
    });
    // The button's fill is set nowhere else. HexRgb leaves out alpha, so the swatch is painted
    // opaque.
    Bindung::folge(model, Feld::hudFarbe, vorschau_, [this, m] {
        const QColor c = m->wertAls<QColor>(Feld::hudFarbe);
        vorschau_->setzeFarbe(c);
        farbe_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid "
                                             "rgba(255,255,255,0.3); border-radius: 5px; }")
                                  .arg(c.name(QColor::HexRgb)));
    });
    // Caption and preview read the factor from the model, not the slider position, so both show
    // the stored size.
    Bindung::folge(model, Feld::hudGroesse, vorschau_, [this, m] {
        vorschau_->setzeGroesse(m->zahl(Feld::hudGroesse));
        groesseText_->setText(groesseLabel(m->zahl(Feld::hudGroesse)));
    });
}
