#pragma once

#include "VokamiCore/Einrichtung/OnboardingModel.h"

#include <QObject>

#include <memory>

class Rechtepruefung;

// The first-run wizard's state: the current step (0 language, 1 readiness, 2 and above
// the account) and the wizard's own readiness model. Lives for the run, so showing the
// wizard again returns to where the user left it. Main thread only.
class SetupModel : public QObject {
    Q_OBJECT
public:
    explicit SetupModel(std::shared_ptr<Rechtepruefung> pruefung, QObject* parent = nullptr);

    int schritt() const { return schritt_; }
    void setzeSchritt(int schritt);
    OnboardingModel& rechte() { return rechte_; }

signals:
    void schrittGeaendert(int schritt);

private:
    int schritt_ = 0;
    OnboardingModel rechte_;
};
