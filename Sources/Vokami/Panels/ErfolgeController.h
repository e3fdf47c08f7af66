#pragma once

#include "Vokami/Panels/SchwebePanelSteuerung.h"

#include <QPointer>

#include <memory>

class ErfolgeView;
class Speicher;
class StatistikSpeicher;

// The floating achievements panel (560 × 700, card 460 × 600; Escape hides it, clicks
// elsewhere do not). The owner sets statistik before the first show; without it the
// panel shows a store of its own over the settings. Main thread.
class ErfolgeController : public SchwebePanelSteuerung {
    Q_OBJECT
public:
    ErfolgeController(std::shared_ptr<Speicher> speicher,
                      std::shared_ptr<const Kompositor> kompositor, QObject* parent = nullptr);
    ~ErfolgeController() override;

    QPointer<StatistikSpeicher> statistik;
    ErfolgeView* view() const;

protected:
    std::unique_ptr<QWidget> baueInhalt() override;

private:
    std::shared_ptr<Speicher> speicher_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<StatistikSpeicher> eigeneStatistik_;
};
