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
    UiLesung lesung;
    UiSuche suche;
    UiDruck druck = UiDruck::gedrueckt;
    std::vector<UiElement> gedrueckt;
    bool waehlbar = true;
    bool auswahlKommtAn = true;
    int waehlversuche = 0;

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
    // Takes the request when the element holds `erwartet` and `waehlbar` is set; the
    // element shows its whole text selected unless the selection never arrives.
    Zusage<bool> waehleGanz(qint64 pid, QString erwartet) override {
        gefragtePids.push_back(pid);
        ++waehlversuche;
        const bool ja = waehlbar && element && element->wert == erwartet;
        if (ja && auswahlKommtAn) element->auswahl = erwartet;
        return fertig(ja);
    }

    Zusage<UiLesung> bedienelemente(qint64 pid, int) override {
        gefragtePids.push_back(pid);
        return fertig(lesung);
    }
    Zusage<UiSuche> findeKlickbar(qint64 pid, QString) override {
        gefragtePids.push_back(pid);
        return fertig(suche);
    }
    Zusage<UiDruck> druecke(qint64 pid, UiElement e) override {
        gefragtePids.push_back(pid);
        if (druck == UiDruck::gedrueckt) gedrueckt.push_back(std::move(e));
        return fertig(druck);
    }

private:
    template <typename T> static Zusage<T> fertig(T wert) {
        Zusage<T> z;
        z.erfuelle(std::move(wert));
        return z;
    }
};
