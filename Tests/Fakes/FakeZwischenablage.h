#pragma once

#include "Plattform/Zwischenablage.h"

#include <utility>
#include <vector>

// An in-memory clipboard that knows whether we or another program set it last.
class FakeZwischenablage final : public Zwischenablage {
public:
    AblageInhalt inhalt;
    bool unsers = false;
    quint64 zaehler = 0;
    int geschrieben = 0; // how often we set it
    // Whether a paste fetches our content at once (every look finds a new fetch); else
    // only `abgerufen` counts.
    bool sofortAbgerufen = true;
    quint64 abgerufen = 0;
    mutable quint64 blicke = 0;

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
    quint64 abrufe() const override { return sofortAbgerufen ? ++blicke : abgerufen; }
    Zusage<bool> abgerufenNach(quint64 seit) override {
        Zusage<bool> z;
        if (abrufe() > seit)
            z.erfuelle(true);
        else
            wartende.push_back(z);
        return z;
    }

    // Another program fetches what we set.
    void holeAb() {
        ++abgerufen;
        for (const auto& z : std::exchange(wartende, {}))
            z.erfuelle(true);
    }

private:
    std::vector<Zusage<bool>> wartende;
};
