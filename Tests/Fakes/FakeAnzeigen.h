/*
 * Lets a test check what its code displayed without opening a window. Flags follow the latest show
 * or hide call, while the lists keep the history, so a display that has been closed again still
 * leaves evidence.
 */
#pragma once

#include "Vokami/Koordinator/Anzeigen.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/Live/LiveAnzeige.h"

#include <QStringList>

#include <vector>

// The HUD model is real; windows, diff panel and sounds are recorded.
class FakeAnzeigen final : public Anzeigen {
public:
    struct Live final : LiveAnzeige {
        bool sichtbar = false;
        QString text;
        QStringList texte; // every update, in order
        int pegel_ = 0;
        void zeige() override { sichtbar = true; }
        void aktualisiere(const QString& t) override {
            text = t;
            texte << t;
        }
        // Counts the updates only; the level itself is dropped.
        void pegel(double) override { ++pegel_; }
        void verstecke() override { sichtbar = false; }
    };

    HUDModel model;
    bool hudSichtbar = false;
    // Shares ownership with the caller, so a display's record stays readable after the caller has
    // let go of it.
    std::vector<std::shared_ptr<Live>> lives;
    std::vector<QList<WortDiff::Segment>> diffs;
    bool diffSichtbar = false;
    QStringList klaenge;

    HUDModel& hud() override { return model; }
    void zeigeHUD() override { hudSichtbar = true; }
    void versteckeHUD() override { hudSichtbar = false; }
    std::shared_ptr<LiveAnzeige> baueLiveAnzeige(const QString&) override {
        lives.push_back(std::make_shared<Live>());
        return lives.back();
    }
    void zeigeDiff(const QList<WortDiff::Segment>& s, double) override {
        diffs.push_back(s);
        diffSichtbar = true;
    }
    // Leaves diffs untouched, so the segments shown can still be checked.
    void schliesseDiff() override { diffSichtbar = false; }
    void spiele(const QString& name) override { klaenge << name; }
};
