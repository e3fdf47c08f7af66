/*
 * Builds a column of cards in the constructor and ties their controls to SettingsModel fields
 * through Bindung and StufenBindung. The two mode buttons have no such binding: a click goes to
 * the actions of the SeitenKontext, and their look is set from the model. State that hangs on
 * other values, such as visibility, enabling, footers and value labels, is set by one closure,
 * zeige. It runs once when the controls exist, then on changes of five model fields and of the
 * own-provider dictation state.
 */
#include "Vokami/Einstellungsfenster/VerhaltenSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/ByokKarte.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ModusKnopf.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/StufenBindung.h"
#include "Vokami/Fenster/Autostart.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Icons/IconSchild.h"
#include "VokamiCore/Icons/IconTempo.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/KuratierteModelle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using Feld = SettingsModel::Feld;

namespace {

using SeitenText::t;

// The label serves twice, as the text of the row and as the name given to the switch. The switch
// is handed back so that the page can keep it for its accessors.
Schalter* schalterInKarte(Karte* karte, const QString& label, SettingsModel& model, Feld feld) {
    auto* s = new Schalter(label);
    karte->fuegeHinzu(Bausteine::zeile(label, s));
    Bindung::schalter(s, model, feld);
    return s;
}

// The fixed width keeps the slider beside the label from changing its length while the number
// gains or loses digits, as from "0 ms" to "1500 ms".
QLabel* wertText() {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setFixedWidth(96);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(Schrift::system(13, Schrift::Gewicht::mittel));
    return l;
}

// Counts positions from 0 to bis, not the stored value. The page step is set to 1 because Qt's
// default of 10 would skip over more than half of a 15-position range at once.
QSlider* schieber(int bis) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(0, bis);
    s->setSingleStep(1);
    s->setPageStep(1);
    return s;
}

// The left widget has the stretch and takes the spare width; the right one keeps its own.
QWidget* reihe(QWidget* links, QWidget* rechts) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(links, 1);
    l->addWidget(rechts);
    return w;
}

} // namespace

// Truncates toward zero, so 499.9 gives 499. NaN and infinity are caught before the cast, because
// converting them to an integer is undefined; they show as 0.
QString VerhaltenSeite::verzoegerungLabel(double ms) {
    const double ganz = std::trunc(ms);
    return Texte::text(QStringLiteral("verhalten.verzoeg.ms"))
        .arg(std::isfinite(ganz) ? qint64(ganz) : 0);
}

VerhaltenSeite::VerhaltenSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    SettingsModel& model = kontext.model();
    QPointer<SettingsModel> m(&model);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);

    // Processing mode: the buttons assign at once, without a question.
    modusKarte_ = new Karte(t("verhalten.modus"), t("verhalten.dsgvo.fuss"), this);
    datenschutz_ =
        new ModusKnopf([](const QRectF& r) { return IconSchild::path(r); }, t("verhalten.dsgvo"));
    schnell_ =
        new ModusKnopf([](const QRectF& r) { return IconTempo::path(r); }, t("verhalten.fast"));
    QPointer<SeitenKontext> v(&kontext);
    // The click only asks for the mode. Which button looks active follows from the dsgvoModus flag
    // in zeige, so a change made elsewhere shows in the same way.
    datenschutz_->aktion = [v] {
        if (v) v->aktionen().setzeDatenschutz(true);
    };
    schnell_->aktion = [v] {
        if (v) v->aktionen().setzeDatenschutz(false);
    };
    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(12);
    knoepfe->addWidget(datenschutz_);
    knoepfe->addWidget(schnell_);
    modusKarte_->fuegeHinzu(knoepfe);
    spalte->addWidget(modusKarte_);

    // Clean-up model, only while dictation does not run over an own provider.
    modellKarte_ =
        new Karte(t("verhalten.diktatmodell.titel"), t("verhalten.diktatmodell.fuss"), this);
    modell_ = new QComboBox;
    modell_->addItem(t("verhalten.diktatmodell.standard"), QString());
    // The visible name and the id are kept apart: the id travels as item data, so a model can be
    // shown under another name without changing its id.
    for (const KuratiertesModell& k : KuratierteModelle::alle())
        modell_->addItem(k.name, k.id);
    modell_->setAccessibleName(t("verhalten.diktatmodell.label"));
    modellKarte_->fuegeHinzu(Bausteine::zeile(t("verhalten.diktatmodell.label"), modell_));
    Bindung::auswahl(modell_, model, Feld::diktatModell);
    spalte->addWidget(modellKarte_);

    byok_ = new ByokKarte(kontext, {}, this);
    spalte->addWidget(byok_);

    auto* soundKarte = new Karte(t("verhalten.sounds"), std::nullopt, this);
    sounds_ = schalterInKarte(soundKarte, t("verhalten.soundsAn"), model, Feld::soundAktiv);
    sound_ = new QComboBox;
    // Each name is both the visible text and the item data of the soundName choice. Rewording one
    // for display would therefore change the data too.
    for (const char* name : {"bloom", "Tink", "Pop", "Glass", "Ping", "Bottle"})
        sound_->addItem(QString::fromLatin1(name), QString::fromLatin1(name));
    sound_->setAccessibleName(t("verhalten.sound"));
    soundKarte->fuegeHinzu(Bausteine::zeile(t("verhalten.sound"), sound_));
    Bindung::auswahl(sound_, model, Feld::soundName);
    spalte->addWidget(soundKarte);

    auto* lautKarte = new Karte(t("verhalten.lautstaerke"), t("verhalten.lautstaerke.fuss"), this);
    lautstaerke_ = schieber(20);
    lautstaerke_->setAccessibleName(t("verhalten.lautstaerke"));
    lautstaerkeText_ = wertText();
    lautKarte->fuegeHinzu(reihe(lautstaerke_, lautstaerkeText_));
    StufenBindung::schieber(lautstaerke_, model, Feld::aufnahmeLautstaerke, 5);
    spalte->addWidget(lautKarte);

    auto* verzKarte = new Karte(t("verhalten.verzoeg"), t("verhalten.verzoeg.fuss"), this);
    verzoegerung_ =
        schalterInKarte(verzKarte, t("verhalten.verzoeg.an"), model, Feld::startVerzoegerungAktiv);
    verzoegerungMs_ = schieber(15);
    verzoegerungMs_->setAccessibleName(t("verhalten.verzoeg"));
    verzoegerungText_ = wertText();
    verzKarte->fuegeHinzu(reihe(verzoegerungMs_, verzoegerungText_));
    StufenBindung::schieber(verzoegerungMs_, model, Feld::startVerzoegerungMs, 100);
    spalte->addWidget(verzKarte);

    auto* clipKarte = new Karte(std::nullopt, t("verhalten.clip.fuss"), this);
    zwischenablage_ =
        schalterInKarte(clipKarte, t("verhalten.clip"), model, Feld::zwischenablageModus);
    spalte->addWidget(clipKarte);

    auto* autoKarte = new Karte(std::nullopt, t("verhalten.autostart.fuss"), this);
    // Two things hang on this switch: the binding ties it to the model's autostart field, and the
    // click handler below creates or deletes the login file.
    autostart_ = schalterInKarte(autoKarte, t("verhalten.autostart"), model, Feld::autostart);
    // Only a click writes or removes the entry; a reload of the model merely shows it.
    connect(autostart_, &Schalter::clicked, this, [](bool an) {
        if (an)
            Autostart::aktiviere();
        else
            Autostart::deaktiviere();
    });
    spalte->addWidget(autoKarte);

    auto* spendeKarte = new Karte(std::nullopt, t("verhalten.beitragen.fuss"), this);
    beitragen_ =
        schalterInKarte(spendeKarte, t("verhalten.beitragen"), model, Feld::datenSpendeAktiv);
    spalte->addWidget(spendeKarte);

    // What depends on several values is shown again whenever one of them changes.
    const auto zeige = [this, m, v] {
        // Both objects are reached through QPointer, which turns null when they are destroyed, so
        // a late call ends here instead of touching a dead model or context.
        if (!m || !v) return;
        const bool dsgvo = m->flag(Feld::dsgvoModus);
        datenschutz_->setzeAktiv(dsgvo);
        schnell_->setzeAktiv(!dsgvo);
        modusKarte_->fuss()->setVisible(dsgvo);
        modellKarte_->setVisible(!v->byokDiktatAktiv());
        // In privacy mode the model choice stays visible but is locked, and the footer changes its
        // text to go with that.
        modellKarte_->fuss()->setText(dsgvo ? t("verhalten.diktatmodell.dsgvo")
                                            : t("verhalten.diktatmodell.fuss"));
        modell_->setEnabled(!dsgvo);
        sound_->setEnabled(m->flag(Feld::soundAktiv));
        lautstaerkeText_->setText(
            SeitenAktionen::lautstaerkeLabel(m->zahl(Feld::aufnahmeLautstaerke)));
        lautstaerkeText_->setStyleSheet(
            QStringLiteral("color: %1;").arg(Stil::css(QColor::fromRgbF(0.85, 0.85, 0.85))));
        const bool verz = m->flag(Feld::startVerzoegerungAktiv);
        verzoegerungMs_->setEnabled(verz);
        verzoegerungText_->setText(verzoegerungLabel(m->zahl(Feld::startVerzoegerungMs)));
        // The delay's number stays readable while the delay is off, only dimmer: grey 0.5 instead
        // of 0.85.
        const double weiss = verz ? 0.85 : 0.5;
        verzoegerungText_->setStyleSheet(
            QStringLiteral("color: %1;").arg(Stil::css(QColor::fromRgbF(weiss, weiss, weiss))));
    };
    // The signals below report later changes only, so the first state has to be set by hand, after
    // every control used in zeige has been created.
    zeige();
    // These are the five fields zeige reads. A further field read there must be added here as
    // well, or its change would not show until another one triggers the refresh.
    connect(&model, &SettingsModel::geaendert, this, [zeige](Feld f) {
        if (f == Feld::dsgvoModus || f == Feld::soundAktiv || f == Feld::aufnahmeLautstaerke ||
            f == Feld::startVerzoegerungAktiv || f == Feld::startVerzoegerungMs)
            zeige();
    });
    // Own-provider dictation is asked of the context, not read from a model field, so its change
    // arrives by a signal of its own and decides whether the model card is visible.
    connect(&kontext, &SeitenKontext::byokDiktatAktivGeaendert, this, zeige);
}
