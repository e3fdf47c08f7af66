/*
 * Carries out the page actions that need more than one assignment, by changing the SettingsModel
 * and calling the services handed in as Dienste. A service may be absent, and each use tests for
 * that first. The update check is a coroutine: sucheUpdates() raises laeuft_ and starts pruefe(),
 * which lowers it again and turns the outcome into a text key.
 */
#include "Vokami/Einstellungsfenster/SeitenAktionen.h"

#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cmath>

using Feld = SettingsModel::Feld;

SeitenAktionen::SeitenAktionen(SettingsModel& model, Dienste dienste, QObject* parent)
    : QObject(parent)
    , model_(model)
    , dienste_(std::move(dienste)) {}

void SeitenAktionen::starteAufnahme(Hotkeyart art) {
    struct Eintrag {
        Feld flag;
        std::function<void()>* rueckruf;
    };
    const Eintrag e = [&]() -> Eintrag {
        switch (art) {
        case Hotkeyart::diktat:
            return {Feld::nimmtAuf, &model_.onAufnehmen};
        case Hotkeyart::aktion:
            return {Feld::nimmtAktionAuf, &model_.onAktionAufnehmen};
        case Hotkeyart::lock:
            return {Feld::nimmtLockAuf, &model_.onLockAufnehmen};
        // Leaves the switch for the return below it, so the lambda returns an entry on every path.
        case Hotkeyart::rohtext:
            break;
        }
        return {Feld::nimmtRohtextAuf, &model_.onRohtextAufnehmen};
    }();
    // Clears the last refusal before the flag goes up, so a listener to the flag does not find an
    // old message.
    model_.setze(Feld::aufnahmeAbgelehnt, QString());
    model_.setze(e.flag, true);
    if (*e.rueckruf) (*e.rueckruf)();
}

void SeitenAktionen::entferneRohtext() {
    if (model_.onRohtextLoeschen) model_.onRohtextLoeschen();
}

void SeitenAktionen::waehleUiSprache(const QString& code) {
    // The test is needed because setze() stores and announces an equal value too.
    if (code == model_.text(Feld::uiSprache)) return;
    // Stored before the question, since agreeing may restart the program.
    model_.setze(Feld::uiSprache, code);
    if (dienste_.frageNeustart) dienste_.frageNeustart();
}

void SeitenAktionen::setzeDatenschutz(bool an) {
    model_.setze(Feld::dsgvoModus, an);
}

void SeitenAktionen::wechsleZuSchnell() {
    // Without a confirmation service the privacy mode stays on.
    if (dienste_.bestaetigeSchnellmodus && dienste_.bestaetigeSchnellmodus())
        model_.setze(Feld::dsgvoModus, false);
}

void SeitenAktionen::setzeStatus(const QString& key) {
    updateStatus_ = key;
    emit updateStatusGeaendert();
}

void SeitenAktionen::sucheUpdates() {
    if (laeuft_) return;
    laeuft_ = true;
    // Set before pruefe(), which runs at once up to its first wait: with no update service it
    // finishes inside the call, and "update.fehler" must be the state that remains.
    setzeStatus(QStringLiteral("update.suche"));
    pruefe();
}

QCoro::Task<> SeitenAktionen::pruefe() {
    // The object may be destroyed during the wait; no member may be touched afterwards until this
    // pointer has been tested.
    QPointer self(this);
    // A missing service and a thrown exception both leave this value.
    Updater::Ergebnis ergebnis = Updater::Ergebnis::fehler;
    try {
        if (dienste_.pruefeUpdate) {
            auto pruefung = dienste_.pruefeUpdate();
            ergebnis = co_await pruefung;
        }
    } catch (const std::exception& e) {
        log().schreibe(QStringLiteral("FEHLER: Update-Suche: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Update-Suche"));
    }
    if (!self) co_return;
    // Lowered before the status signal, so a listener sees suchtUpdates() as false.
    laeuft_ = false;
    switch (ergebnis) {
    case Updater::Ergebnis::aktuell:
        setzeStatus(QStringLiteral("update.aktuell"));
        break;
    case Updater::Ergebnis::gefunden:
        setzeStatus(QStringLiteral("update.laedt"));
        break;
    case Updater::Ergebnis::fehler:
        setzeStatus(QStringLiteral("update.fehler"));
        break;
    }
}

QString SeitenAktionen::lautstaerkeLabel(double wert) {
    // Drops the fraction as the store does: 99.9 shows "99 %", and 0.7 already shows the mute
    // text.
    const double ganz = std::trunc(wert);
    if (ganz == 100) return Texte::text(QStringLiteral("verhalten.lautstaerke.unveraendert"));
    if (ganz == 0) return Texte::text(QStringLiteral("verhalten.lautstaerke.stumm"));
    return QString::number(qint64(ganz)) + QStringLiteral(" %");
}

std::unique_ptr<QMessageBox> SeitenAktionen::schnellmodusFrage(QWidget* eltern) {
    auto frage = std::make_unique<QMessageBox>(eltern);
    frage->setIcon(QMessageBox::Question);
    frage->setTextFormat(Qt::PlainText);
    frage->setText(Texte::text(QStringLiteral("agent.dsgvo.confirmTitel")));
    frage->setInformativeText(Texte::text(QStringLiteral("agent.dsgvo.confirmMsg")));
    frage->addButton(Texte::text(QStringLiteral("agent.dsgvo.confirmAktiv")),
                     QMessageBox::AcceptRole);
    frage->addButton(Texte::text(QStringLiteral("agent.dsgvo.abbrechen")), QMessageBox::RejectRole);
    return frage;
}

bool SeitenAktionen::frageSchnellmodus(QWidget* eltern) {
    const auto frage = schnellmodusFrage(eltern);
    frage->exec();
    // Escape counts as the reject button, so only the accept button gives true.
    return frage->buttonRole(frage->clickedButton()) == QMessageBox::AcceptRole;
}
