#pragma once

#include <QObject>
#include <QRect>

#include <memory>

class HUDModel;
class HUDView;
class Kompositor;

// Owns the HUD window: built at the first show and kept for the run, sized from the
// model's scale and placed near the bottom centre of the primary screen at every show.
// Every show raises the generation, so a fade-out that completes after a newer show
// leaves the window up.
class HUDController : public QObject {
    Q_OBJECT
public:
    explicit HUDController(HUDModel& model, std::shared_ptr<const Kompositor> kompositor = {});
    ~HUDController() override;

    void zeige();
    void verstecke();

    // Where the achievement card covers the screen while the window shows one; empty
    // otherwise.
    QRect erfolgsFlaeche() const;

    HUDModel& model() const { return model_; }
    HUDView* fenster() const { return fenster_.get(); }
    qint64 gen() const { return gen_; }

    static constexpr int einblendMs = 220;
    static constexpr int ausblendMs = 300;
    static constexpr int abstandUnten = 120;

private:
    HUDModel& model_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<HUDView> fenster_;
    qint64 gen_ = 0;
};
