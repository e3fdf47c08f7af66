#pragma once

#include "Plattform/Barrierefreiheit.h"

#include <functional>
#include <vector>

// A scripted accessibility bus: the focused element and page text are what the test sets;
// beiAktivierung lets an application "build its tree" once asked.
class FakeBarrierefreiheit final : public Barrierefreiheit {
public:
    std::optional<FokusElement> element;
    std::optional<bool> schalter;
    Seitenlesung seite;
    std::function<void()> beiAktivierung;
    int aktivierungen = 0;
    std::vector<qint64> gefragtePids;

    Zusage<std::optional<FokusElement>> fokus(qint64 pid) override {
        gefragtePids.push_back(pid);
        return fertig(element);
    }
    Zusage<bool> aktiviere() override {
        ++aktivierungen;
        schalter = true;
        if (beiAktivierung) beiAktivierung();
        return fertig(true);
    }
    Zusage<std::optional<bool>> aktiviert() override { return fertig(schalter); }
    Zusage<Seitenlesung> dokumenttext(qint64 pid) override {
        gefragtePids.push_back(pid);
        return fertig(seite);
    }

private:
    template <typename T> static Zusage<T> fertig(T wert) {
        Zusage<T> z;
        z.erfuelle(std::move(wert));
        return z;
    }
};
