/*
 * Ties Qt controls to fields of the settings model in both directions. folge is the base: it shows
 * the value once, then again on each geaendert for that field, and the other bindings add a
 * handler that writes the user's input back with setze. Showing a value runs under a signal
 * blocker, so a model change does not come back as an edit.
 */
#include "Vokami/Einstellungsfenster/Bindung.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace Bindung {

void folge(SettingsModel& model, Feld feld, QObject* kontext, std::function<void()> zeige) {
    // This call must come before the connect, which moves zeige into the lambda and leaves the
    // parameter unusable.
    zeige();
    // With kontext as receiver, Qt drops the connection when it is destroyed, so zeige is not run
    // on a deleted control.
    QObject::connect(&model, &SettingsModel::geaendert, kontext,
                     [feld, zeige = std::move(zeige)](Feld f) {
                         if (f == feld) zeige();
                     });
}

void text(QLineEdit* feld, SettingsModel& model, Feld modellFeld) {
    QPointer<SettingsModel> m(&model);
    folge(model, modellFeld, feld, [feld, m, modellFeld] {
        const QString wert = m->text(modellFeld);
        if (feld->text() == wert) return;
        const QSignalBlocker sperre(feld);
        feld->setText(wert);
    });
    QObject::connect(feld, &QLineEdit::textEdited, &model,
                     [m, modellFeld](const QString& t) { m->setze(modellFeld, t); });
}

void zeigeAuswahl(QComboBox* box, const QString& wert) {
    // findData gives -1 for a value that no item carries, and setCurrentIndex(-1) then shows no
    // selection.
    const int i = box->findData(wert);
    if (box->currentIndex() == i) return;
    const QSignalBlocker sperre(box);
    box->setCurrentIndex(i);
}

void auswahl(QComboBox* box, SettingsModel& model, Feld feld,
             std::function<void(const QString&)> waehle) {
    QPointer<SettingsModel> m(&model);
    folge(model, feld, box, [box, m, feld] { zeigeAuswahl(box, m->text(feld)); });
    // activated fires for a pick by the user, not for setCurrentIndex, and also when the current
    // item is picked again.
    QObject::connect(box, &QComboBox::activated, box, [box, waehle = std::move(waehle)](int i) {
        if (i >= 0) waehle(box->itemData(i).toString());
    });
}

void auswahl(QComboBox* box, SettingsModel& model, Feld feld) {
    QPointer<SettingsModel> m(&model);
    auswahl(box, model, feld, [m, feld](const QString& wert) {
        if (m) m->setze(feld, wert);
    });
}

void schalter(QAbstractButton* knopf, SettingsModel& model, Feld feld) {
    QPointer<SettingsModel> m(&model);
    knopf->setCheckable(true);
    folge(model, feld, knopf, [knopf, m, feld] {
        if (knopf->isChecked() == m->flag(feld)) return;
        const QSignalBlocker sperre(knopf);
        knopf->setChecked(m->flag(feld));
    });
    QObject::connect(knopf, &QAbstractButton::clicked, &model,
                     [m, feld](bool an) { m->setze(feld, an); });
}

void schieber(QSlider* schieber, SettingsModel& model, Feld feld) {
    QPointer<SettingsModel> m(&model);
    folge(model, feld, schieber, [schieber, m, feld] {
        // Cuts towards zero: 2.9 shows as 2 and -2.9 as -2. Only the slider gets the whole number;
        // the model keeps 2.9 until the user moves the slider.
        const int wert = int(std::trunc(m->zahl(feld)));
        if (schieber->value() == wert) return;
        const QSignalBlocker sperre(schieber);
        schieber->setValue(wert);
    });
    // valueChanged is blocked while the model sets the value, so what arrives here is the
    // user's (dragging, keys, clicks on the groove).
    QObject::connect(schieber, &QSlider::valueChanged, &model,
                     [m, feld](int wert) { m->setze(feld, double(wert)); });
}

} // namespace Bindung
