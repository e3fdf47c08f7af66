#pragma once

#include "Plattform/FokusElement.h"
#include "Plattform/Seitenlesung.h"
#include "Plattform/UiSteuerung.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <memory>
#include <optional>

// Reading other applications through the accessibility bus (AT-SPI 2). Writes only the
// session's switch that asks toolkits to expose their trees, presses an element and selects
// a field's text when asked to. Calls may come from any thread; answers arrive on their
// promises.
class Barrierefreiheit {
public:
    virtual ~Barrierefreiheit() = default;
    // The focused element inside the application with this process id (0: any).
    virtual Zusage<std::optional<FokusElement>> fokus(qint64 pid) = 0;
    // Sets org.a11y.Status.IsEnabled so toolkits build their trees.
    virtual Zusage<bool> aktiviere() = 0;
    // The switch as it stands; nullopt when it cannot be read.
    virtual Zusage<std::optional<bool>> aktiviert() = 0;
    // The text of the document (web page) in the active window of that application.
    virtual Zusage<Seitenlesung> dokumenttext(qint64 pid) = 0;
    // Selects the whole text of the focused element there, when it is editable and holds
    // exactly `erwartet`; true once the application took the request (a browser may apply it
    // a moment later: read the selection back).
    virtual Zusage<bool> waehleGanz(qint64 pid, QString erwartet) = 0;

    // The operable elements of that application's focused window (at most `hoechstens`).
    virtual Zusage<UiLesung> bedienelemente(qint64 pid, int hoechstens) = 0;
    // A clickable element of the focused window by its label (text in any case).
    virtual Zusage<UiSuche> findeKlickbar(qint64 pid, QString text) = 0;
    // Presses the element found before, when it still stands there with role and label.
    virtual Zusage<UiDruck> druecke(qint64 pid, UiElement element) = 0;
};

// Linux: AtspiBarrierefreiheit (libatspi on its own thread).
std::unique_ptr<Barrierefreiheit> erzeugeBarrierefreiheit();
