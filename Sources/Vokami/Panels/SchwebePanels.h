#pragma once

#include "VokamiCore/Statistik/Erfolg.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CheatSheetController;
class Einfueger;
class ErfolgeController;
class GlasVerlaufController;
class Klickwaechter;
class Kompositor;
class Planer;
class Speicher;
class StatistikSpeicher;
class VerlaufStore;

// The run's three floating panels as the application shell owns them: each controller is
// made on first use and kept; the history panel gets the run's statistics and its insert
// and learned-word callbacks before it can open. Escape from the key listener and clicks
// from the click watcher reach every panel made so far. Main thread.
class SchwebePanels : public QObject {
    Q_OBJECT
public:
    struct Dienste {
        VerlaufStore* verlauf = nullptr;
        StatistikSpeicher* statistik = nullptr;
        std::shared_ptr<Speicher> speicher;
        std::shared_ptr<const Kompositor> kompositor;
        Einfueger* einfueger = nullptr;
        Planer* planer = nullptr;
    };

    explicit SchwebePanels(Dienste dienste, QObject* parent = nullptr);
    ~SchwebePanels() override;

    // Shows a newly reached achievement (the recording HUD); set once the coordinator exists.
    std::function<void(const Erfolg&)> feiere = [](const Erfolg&) {};

    GlasVerlaufController& verlauf();
    ErfolgeController& erfolge();
    CheatSheetController& cheat();

    // The status panel's history button: replays the entrance, keeps the highlight.
    void oeffneVerlauf();
    // A finished action result for the history panel.
    void zeigeNeuesErgebnis(const QString& text);

    // The panels hide on Escape anywhere and (history) on a click outside.
    void escape();
    void klick(QPoint global);
    // Starts the watcher and forwards its clicks; without one clicks outside are not seen.
    void beobachteKlicks(std::unique_ptr<Klickwaechter> waechter);

    // One more word learned from the history: counts it under "statVokGelernt" in the
    // statistics' own settings and, from 10 on, marks the vocabulary achievement; returns
    // it when that reached it now for the first time.
    static std::optional<Erfolg> zaehleGelerntesWort(StatistikSpeicher& statistik);

    // Delay between hiding the history panel and inserting, so the previous window has
    // the focus again.
    static constexpr int einfuegenNachMs = 350;

private:
    Dienste d_;
    std::unique_ptr<GlasVerlaufController> verlauf_;
    std::unique_ptr<ErfolgeController> erfolge_;
    std::unique_ptr<CheatSheetController> cheat_;
    std::unique_ptr<Klickwaechter> klicks_;
};
