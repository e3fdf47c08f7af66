#pragma once

#include "Plattform/Klangspieler.h"
#include "Vokami/Koordinator/Anzeigen.h"

#include <memory>

class DiffBoxController;
class HUDController;
class Kompositor;
class Planer;
class Speicher;

// The real HUD, live display, diff panel and sounds (WAV resources under ":/klaenge"; a
// name without one is the desktop theme's sound of that name).
class QtAnzeigen final : public Anzeigen {
public:
    QtAnzeigen(std::shared_ptr<Speicher> speicher, Planer& planer,
               std::shared_ptr<const Kompositor> kompositor,
               std::unique_ptr<Klangspieler> klaenge = erzeugeKlangspieler());
    ~QtAnzeigen() override;

    HUDModel& hud() override;
    void zeigeHUD() override;
    void versteckeHUD() override;
    std::shared_ptr<LiveAnzeige> baueLiveAnzeige(const QString& stil) override;
    void zeigeDiff(const QList<WortDiff::Segment>& segmente, double dauer) override;
    void schliesseDiff() override;
    void spiele(const QString& name) override;

    // The sound names that ship as resources.
    static QStringList klangNamen();

private:
    std::shared_ptr<Speicher> speicher_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<HUDModel> model_;
    std::unique_ptr<HUDController> hud_;
    std::unique_ptr<DiffBoxController> diff_;
    std::unique_ptr<Klangspieler> klaenge_;
};
