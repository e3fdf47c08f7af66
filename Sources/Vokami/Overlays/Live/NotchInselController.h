#pragma once

#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "Vokami/Overlays/Live/LiveBoxModel.h"
#include "Vokami/Overlays/Live/LiveFenster.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QObject>

#include <memory>

class Kompositor;
class NotchInselView;

// The live display that hangs from the top edge of the primary screen as a small black
// island with the orb and the newest words. It shows at once (the island springs open by
// itself) and fades out; a fade-out only tears the panel down when no newer show came
// (LiveFenster), also when the display itself goes first.
class NotchInselController : public QObject, public LiveAnzeige {
    Q_OBJECT
public:
    NotchInselController(Einstellungen einstellungen, std::shared_ptr<const Kompositor> kompositor);
    ~NotchInselController() override;

    void zeige() override;
    void aktualisiere(const QString& text) override;
    void pegel(double wert) override;
    void verstecke() override;

    LiveBoxModel& model() { return *model_; }
    NotchInselView* fenster() const;
    qint64 gen() const { return fenster_.gen(); }

    static constexpr int ausblendMs = 280;

private:
    Einstellungen einstellungen_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::shared_ptr<LiveBoxModel> model_ = std::make_shared<LiveBoxModel>();
    LiveFenster fenster_;
};
