#pragma once

#include "Vokami/Panels/SchwebePanelSteuerung.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class GlasVerlaufModel;
class GlasVerlaufView;
class Speicher;
class StatistikSpeicher;
class VerlaufStore;

// The floating history panel (560 × 660, card 460 × 560; Escape and a click outside hide
// it). The owner sets statistik and the two callbacks before the first show; the view's
// callbacks read them when they fire. zeigeNeuesErgebnis puts a finished action result on
// the clipboard, highlights the newest entry and shows the panel. Main thread.
class GlasVerlaufController : public SchwebePanelSteuerung {
    Q_OBJECT
public:
    GlasVerlaufController(VerlaufStore& verlauf, std::shared_ptr<Speicher> speicher,
                          std::shared_ptr<const Kompositor> kompositor, QObject* parent = nullptr);
    ~GlasVerlaufController() override;

    std::function<void(const QString&)> onEinfuegen = [](const QString&) {};
    std::function<void()> onWortGelernt = [] {};
    QPointer<StatistikSpeicher> statistik;

    GlasVerlaufModel& model() { return *model_; }
    VerlaufStore& store() { return store_; }
    // The hosted view once built, else null.
    GlasVerlaufView* view() const;

    void zeigeNeuesErgebnis(const QString& text);

protected:
    std::unique_ptr<QWidget> baueInhalt() override;

private:
    VerlaufStore& store_;
    std::shared_ptr<Speicher> speicher_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<GlasVerlaufModel> model_;
    // Stands in when no statistics store was set before the build.
    std::unique_ptr<StatistikSpeicher> eigeneStatistik_;
};
