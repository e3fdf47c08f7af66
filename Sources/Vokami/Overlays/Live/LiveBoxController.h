#pragma once

#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QObject>

#include <memory>

class Kompositor;
class LiveBoxView;

// The default live display: a click-through glass pill near the bottom of the primary
// screen with the newest words. The panel is built at a show and torn down when a
// fade-out completes without a newer show in between (the generation count decides).
class LiveBoxController : public QObject, public LiveAnzeige {
    Q_OBJECT
public:
    LiveBoxController(Einstellungen einstellungen, std::shared_ptr<const Kompositor> kompositor);
    ~LiveBoxController() override;

    void zeige() override;
    void aktualisiere(const QString& text) override;
    void pegel(double wert) override;
    void verstecke() override;

    LiveBoxModel& model() { return model_; }
    LiveBoxView* fenster() const { return fenster_.get(); }
    qint64 gen() const { return gen_; }

    static constexpr int einblendMs = 250;
    static constexpr int ausblendMs = 300;
    static constexpr int abstandUnten = 220;

private:
    void baue();

    Einstellungen einstellungen_;
    std::shared_ptr<const Kompositor> kompositor_;
    LiveBoxModel model_;
    std::unique_ptr<LiveBoxView> fenster_;
    qint64 gen_ = 0;
};
