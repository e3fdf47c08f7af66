/*
 * Builds two alternative faces in one column, a privacy card and the capability cards, and shows
 * whichever suits the model's privacy flag. Each switch is handed to Bindung::schalter together
 * with its model field, so the page keeps no values of its own. Changes in the model come back
 * through geaendert to the zeige lambda, which swaps the faces and dims the tool groups.
 */
#include "Vokami/Einstellungsfenster/FaehigkeitenSeite.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Texte/Texte.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

namespace {

using SeitenText::t;

// The column is reached later through layout(), which is how the constructor puts cards into both
// faces.
QWidget* leer() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    return w;
}

// A switch row whose label is in the row's own font (not the grey row label).
Schalter* schalterZeile(QLayout* ziel, const QString& label, bool halbfett, SettingsModel& model,
                        Feld feld) {
    auto* w = new QWidget;
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(label);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(
        Schrift::system(13, halbfett ? Schrift::Gewicht::halbfett : Schrift::Gewicht::normal));
    auto* s = new Schalter(label);
    // Caption and switch are separate widgets; the buddy link ties the text to the control it
    // describes.
    l->setBuddy(s);
    reihe->addWidget(l, 1);
    reihe->addWidget(s, 0, Qt::AlignVCenter);
    ziel->addWidget(w);
    Bindung::schalter(s, model, feld);
    return s;
}

} // namespace

FaehigkeitenSeite::FaehigkeitenSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    SettingsModel& model = kontext.model();
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);

    datenschutz_ = leer();
    auto* dsgvoKarte = new Karte(std::nullopt, t("agent.dsgvo.fuss"));
    wechseln_ = new QPushButton(t("agent.dsgvo.wechseln"));
    wechseln_->setObjectName(QLatin1String(Stil::prominent));
    auto* knopfReihe = new QHBoxLayout;
    knopfReihe->addWidget(wechseln_);
    knopfReihe->addStretch(1);
    dsgvoKarte->fuegeHinzu(knopfReihe);
    datenschutz_->layout()->addWidget(dsgvoKarte);
    // The pointer turns null once the context is destroyed, so a click after that does nothing.
    QPointer<SeitenKontext> v(&kontext);
    connect(wechseln_, &QPushButton::clicked, this, [v] {
        if (v) v->aktionen().wechsleZuSchnell();
    });

    faehigkeiten_ = leer();
    auto* vollKarte = new Karte(std::nullopt, t("agent.vollmacht.fuss"));
    vollmacht_ =
        schalterZeile(vollKarte->inhalt(), t("agent.vollmacht"), true, model, Feld::agentVollmacht);
    faehigkeiten_->layout()->addWidget(vollKarte);

    auto* gruppenKarte = new Karte(t("agent.titel"), t("agent.fuss"));
    stapel_ = new QWidget;
    auto* stapelSpalte = new QVBoxLayout(stapel_);
    stapelSpalte->setContentsMargins(0, 0, 0, 0);
    stapelSpalte->setSpacing(8);
    // The order here is both the order of the rows and that of gruppen_: index 0 is the files
    // switch, index 4 the shell switch.
    const std::pair<const char*, Feld> gruppen[] = {
        {"agent.dateien", Feld::agentDateienAktiv},
        {"agent.kalender", Feld::agentKalenderAktiv},
        {"agent.shortcuts", Feld::agentShortcutsAktiv},
        {"agent.macsteuern", Feld::agentMacSteuernAktiv},
        {"agent.shell", Feld::agentShellAktiv},
    };
    for (const auto& [key, feld] : gruppen)
        gruppen_.append(schalterZeile(stapelSpalte, t(key), false, model, feld));
    // stapel_ owns the effect, while zeige keeps the bare pointer. Setting another effect on
    // stapel_ would delete this one and leave zeige with a dangling pointer.
    auto* blass = new QGraphicsOpacityEffect(stapel_);
    stapel_->setGraphicsEffect(blass);
    gruppenKarte->fuegeHinzu(stapel_);
    faehigkeiten_->layout()->addWidget(gruppenKarte);

    auto* yoloKarte = new Karte(std::nullopt, t("agent.yolo.fuss"));
    yolo_ = schalterZeile(yoloKarte->inhalt(), t("agent.yolo"), false, model, Feld::yoloModus);
    faehigkeiten_->layout()->addWidget(yoloKarte);

    spalte->addWidget(datenschutz_);
    spalte->addWidget(faehigkeiten_);

    QPointer<SettingsModel> m(&model);
    // Exactly one face is set visible per run. Full authority disables the group stack and halves
    // its opacity without writing to the group fields, so turning it off brings the earlier
    // choices back.
    const auto zeige = [this, m, blass] {
        if (!m) return;
        const bool dsgvo = m->flag(Feld::dsgvoModus);
        datenschutz_->setVisible(dsgvo);
        faehigkeiten_->setVisible(!dsgvo);
        const bool voll = m->flag(Feld::agentVollmacht);
        stapel_->setEnabled(!voll);
        blass->setOpacity(voll ? 0.5 : 1.0);
    };
    // Needed once by hand: until a field changes no signal arrives, and both faces would show
    // together.
    zeige();
    // The other fields don't affect which face shows or how the stack looks, so their changes are
    // ignored.
    connect(&model, &SettingsModel::geaendert, this, [zeige](Feld f) {
        if (f == Feld::dsgvoModus || f == Feld::agentVollmacht) zeige();
    });
}
