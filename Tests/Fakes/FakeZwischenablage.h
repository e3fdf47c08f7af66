#pragma once

#include "Plattform/Zwischenablage.h"

// An in-memory clipboard that knows whether we or another program set it last.
class FakeZwischenablage final : public Zwischenablage {
public:
    AblageInhalt inhalt;
    bool unsers = false;
    quint64 zaehler = 0;
    int geschrieben = 0; // how often we set it

    // Another program copies.
    void fremdKopiert(AblageInhalt neu) {
        inhalt = std::move(neu);
        unsers = false;
        ++zaehler;
    }

    AblageInhalt lies() const override { return inhalt; }
    QString text() const override { return inhalt.text(); }
    void setze(const AblageInhalt& neu) override {
        inhalt = neu;
        unsers = !neu.leer();
        ++zaehler;
        ++geschrieben;
    }
    void setzeText(const QString& text) override { setze(AblageInhalt::ausText(text)); }
    bool gehoertUns() const override { return unsers; }
    quint64 stand() const override { return zaehler; }
};
