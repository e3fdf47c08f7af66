#pragma once

#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/LiveFenster.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QObject>

#include <memory>

class Kompositor;
class LiveBoxView;

// The default live display: a click-through glass pill near the bottom of the primary
// screen with the newest words. The panel is built at a show and torn down when a
// fade-out completes without a newer show in between (LiveFenster), also when the display
// itself goes first.
class LiveBoxController : public QObject, public LiveAnzeige {
    Q_OBJECT
public:
    LiveBoxController(Einstellungen einstellungen, std::shared_ptr<const Kompositor> kompositor);
    ~LiveBoxController() override;

    void zeige() override;
    void aktualisiere(const QString& text) override;
    void pegel(double wert) override;
    void verstecke() override;

    LiveBoxModel& model() { return *model_; }
    LiveBoxView* fenster() const;
    qint64 gen() const { return fenster_.gen(); }

    static constexpr int einblendMs = 250;
    static constexpr int ausblendMs = 300;
    static constexpr int abstandUnten = 220;

private:
    void baue();

    Einstellungen einstellungen_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::shared_ptr<LiveBoxModel> model_ = std::make_shared<LiveBoxModel>();
    LiveFenster fenster_;
};
