#pragma once

#include "Vokami/Overlays/HUD/HUDPalette.h"
#include "VokamiCore/Audio/PegelGlaetter.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Verarbeitung/AppZustand.h"

#include <QObject>
#include <QString>

#include <optional>

class Einstellungen;

// Everything the recording HUD shows. The coordinator is its one writer during a run.
// Published fields notify geaendert() on every write (also an unchanged value); the level
// and morph fields are plain and sampled by the view on its own frame clock.
class HUDModel : public QObject {
    Q_OBJECT
public:
    // The platform's "distant past" as seconds since 2001: a morph started then is done.
    static constexpr double fernVergangen = -63113904000.0;
    static constexpr double morphDauer = 0.6;

    explicit HUDModel(QObject* parent = nullptr);

    AppZustand zustand() const { return zustand_; }
    void setzeZustand(AppZustand zustand);
    // Nothing draws it; the coordinator clears it at each recording start.
    const QString& text() const { return text_; }
    void setzeText(const QString& text);
    bool gesperrt() const { return gesperrt_; }
    void setzeGesperrt(bool gesperrt);
    const std::optional<QString>& fehler() const { return fehler_; }
    void setzeFehler(std::optional<QString> fehler);
    const std::optional<QString>& erfolg() const { return erfolg_; }
    void setzeErfolg(std::optional<QString> erfolg);
    HUDStil stil() const { return stil_; }
    void setzeStil(HUDStil stil);
    const HUDPalette& palette() const { return palette_; }
    void setzePalette(const HUDPalette& palette);
    double groesse() const { return groesse_; }
    void setzeGroesse(double groesse);

    // Plain fields (no notification). The coordinator feeds every level of the current
    // recording through glaetter and stores the result in aktuellerPegel.
    PegelGlaetter glaetter{0.5f, 0.12f};
    float aktuellerPegel = 0;
    double morphVon = 0;
    double morphZiel = 0;
    double morphStart = fernVergangen; // seconds since 2001-01-01 UTC

    // Reads style, palette and scale from the settings (three published writes).
    void ladeDarstellung(const Einstellungen& einstellungen);
    // Starts a morph from the current value to ziel, beginning now (or at jetzt).
    void morphZu(double ziel);
    void morphZu(double ziel, double jetzt);
    // The morph value at a time: smoothstep from morphVon to morphZiel over 0.6 s.
    double morphWert(double zeit) const;

signals:
    void geaendert();

private:
    AppZustand zustand_ = AppZustand::idle;
    QString text_;
    bool gesperrt_ = false;
    std::optional<QString> fehler_;
    std::optional<QString> erfolg_;
    HUDStil stil_ = HUDStil::energie;
    HUDPalette palette_;
    double groesse_ = 1.0;
};
