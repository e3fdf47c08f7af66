#pragma once

#include "VokamiCore/Einrichtung/Rechtestand.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <cstdint>
#include <memory>

class Rechtepruefung;

// The readiness of this desktop as the permission window and the wizard show it: five
// flags, all false until the first probe answers. aktualisiere() probes again without
// waiting; the answer arrives later on the main thread and replaces every flag at once
// (only the newest probe's answer counts). A row action probes again when it is done.
// Main thread only.
class OnboardingModel : public QObject {
    Q_OBJECT
public:
    explicit OnboardingModel(std::shared_ptr<Rechtepruefung> pruefung, QObject* parent = nullptr);

    bool mikro() const { return stand_.mikro.ok; }
    bool bedienung() const { return stand_.bedienung.ok; }
    bool bildschirm() const { return stand_.bildschirm.ok; }
    bool vollzugriff() const { return stand_.vollzugriff.ok; }
    bool automation() const { return stand_.automation.ok; }
    bool allesOK() const { return stand_.allesOK(); }
    const Rechtestand& stand() const { return stand_; }
    // A probe or an action is under way.
    bool prueft() const { return laufend_ > 0; }

    void aktualisiere();
    void fuehreAus(Rechtestand::Aktion aktion);

signals:
    // After every probe's answer, also when nothing changed.
    void geaendert();
    void prueftGeaendert(bool prueft);

private:
    QCoro::Task<> pruefe();
    QCoro::Task<> erledige(Rechtestand::Aktion aktion);
    void beginne();
    void ende();

    std::shared_ptr<Rechtepruefung> pruefung_;
    Rechtestand stand_;
    std::uint64_t nummer_ = 0;
    int laufend_ = 0;
    bool lesenEingeschaltet_ = false;
    bool lesenGescheitert_ = false; // the last try to switch reading on failed
};
