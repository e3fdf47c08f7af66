#pragma once

#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "Vokami/Overlays/Live/LiveFenster.h"
#include "Vokami/Overlays/Live/PegelModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QObject>

#include <memory>

class Kompositor;
class OrbPilleView;

// The live display without text: a glass capsule near the bottom of the primary screen
// with the pulsing orb and a wave of the newest microphone levels. It ignores the
// transcript. The panel is built at a show and torn down when a fade-out completes without
// a newer show in between (LiveFenster), also when the display itself goes first.
class OrbPilleController : public QObject, public LiveAnzeige {
    Q_OBJECT
public:
    OrbPilleController(Einstellungen einstellungen, std::shared_ptr<const Kompositor> kompositor);
    ~OrbPilleController() override;

    void zeige() override;
    void aktualisiere(const QString& text) override;
    void pegel(double wert) override;
    void verstecke() override;

    PegelModel& model() { return *model_; }
    OrbPilleView* fenster() const;
    qint64 gen() const { return fenster_.gen(); }

    static constexpr int einblendMs = 250;
    static constexpr int ausblendMs = 300;
    static constexpr int abstandUnten = 200;

private:
    Einstellungen einstellungen_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::shared_ptr<PegelModel> model_ = std::make_shared<PegelModel>();
    LiveFenster fenster_;
};
