/*
 * Creates the three panel controllers on demand and wires the history panel to the services in d_.
 * Text chosen there hides the panel first and is inserted after a delay through the planner; a
 * learned word goes through the counter and may end in feiere. Key and click events are passed on
 * to the controllers that exist, each of which decides for itself whether to hide.
 */
#include "Vokami/Panels/SchwebePanels.h"

#include "Plattform/Klickwaechter.h"
#include "Vokami/Fremdzugriff/Einfueger.h"
#include "Vokami/Fremdzugriff/LosgeloestesEinfuegen.h"
#include "Vokami/Panels/CheatSheetController.h"
#include "Vokami/Panels/ErfolgeController.h"
#include "Vokami/Panels/GlasVerlaufController.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"

SchwebePanels::SchwebePanels(Dienste dienste, QObject* parent)
    : QObject(parent)
    , d_(std::move(dienste)) {}

SchwebePanels::~SchwebePanels() = default;

GlasVerlaufController& SchwebePanels::verlauf() {
    if (verlauf_) return *verlauf_;
    verlauf_ = std::make_unique<GlasVerlaufController>(*d_.verlauf, d_.speicher, d_.kompositor);
    verlauf_->statistik = d_.statistik;
    QPointer<SchwebePanels> self(this);
    verlauf_->onEinfuegen = [self](const QString& text) {
        if (!self) return;
        // The panel hides even when no planner or inserter is present; only the insertion is then
        // left out.
        self->verlauf_->verstecke();
        if (!self->d_.planer || !self->d_.einfueger) return;
        self->d_.planer->plane(einfuegenNachMs, self, [self, text] {
            // Checked again because this object may have gone during the 350 ms.
            if (self && self->d_.einfueger) fuegeEinLosgeloest(self->d_.einfueger, text);
        });
    };
    verlauf_->onWortGelernt = [self] {
        if (!self || !self->d_.statistik) return;
        // feiere is looked up when a word is learned, so it may be set after the controller was
        // made.
        if (const auto erfolg = zaehleGelerntesWort(*self->d_.statistik)) self->feiere(*erfolg);
    };
    return *verlauf_;
}

ErfolgeController& SchwebePanels::erfolge() {
    if (!erfolge_) {
        erfolge_ = std::make_unique<ErfolgeController>(d_.speicher, d_.kompositor);
        erfolge_->statistik = d_.statistik;
    }
    return *erfolge_;
}

CheatSheetController& SchwebePanels::cheat() {
    if (!cheat_) cheat_ = std::make_unique<CheatSheetController>(d_.kompositor);
    return *cheat_;
}

void SchwebePanels::oeffneVerlauf() {
    GlasVerlaufController& v = verlauf();
    v.model().erhoeheAnim();
    v.baueFalls();
    v.bringe();
}

void SchwebePanels::zeigeNeuesErgebnis(const QString& text) {
    verlauf().zeigeNeuesErgebnis(text);
}

void SchwebePanels::escape() {
    // Tests the pointers instead of calling the accessors, which would create a controller just to
    // pass on a key.
    if (verlauf_) verlauf_->escape();
    if (erfolge_) erfolge_->escape();
    if (cheat_) cheat_->escape();
}

void SchwebePanels::klick(QPoint global) {
    if (verlauf_) verlauf_->klick(global);
    if (erfolge_) erfolge_->klick(global);
    if (cheat_) cheat_->klick(global);
}

void SchwebePanels::beobachteKlicks(std::unique_ptr<Klickwaechter> waechter) {
    // Replacing the watcher destroys the previous one and with it its connection; null just ends
    // the forwarding.
    klicks_ = std::move(waechter);
    if (!klicks_) return;
    connect(klicks_.get(), &Klickwaechter::gedrueckt, this, &SchwebePanels::klick);
    klicks_->starte();
}

std::optional<Erfolg> SchwebePanels::zaehleGelerntesWort(StatistikSpeicher& statistik) {
    const auto& speicher = statistik.speicher();
    if (!speicher) return std::nullopt;
    const QString schluessel = QStringLiteral("statVokGelernt");
    // A missing counter counts as 0. With 8 stored, 9 is saved and nothing returned; with 9
    // stored, 10 is saved and the achievement is marked.
    const qint64 n = speicher->ganzzahlObjekt(schluessel).value_or(0) + 1;
    speicher->setzeGanzzahl(schluessel, n);
    if (n < 10) return std::nullopt;
    return statistik.markiereSpezial(QStringLiteral("spz_wortschatz"));
}
