/*
 * Answers window queries from lists the test fills, and records requests to close.
 */
#pragma once

#include <functional>

#include "Plattform/Frontanwendung.h"

class FakeFrontanwendung final : public Frontanwendung {
public:
    std::optional<FrontFenster> vorn;
    std::vector<FrontFenster> alle;
    std::vector<quint64> geschlossen;
    // Runs before vorn is read, so the hook can still change the answer.
    std::function<void()> beimNachsehen; // e.g. a slow X server

    std::optional<FrontFenster> aktiv() override {
        if (beimNachsehen) beimNachsehen();
        return vorn;
    }
    std::vector<FrontFenster> fensterVon(qint64 pid) override {
        std::vector<FrontFenster> liste;
        for (const auto& f : alle)
            if (f.pid == pid) liste.push_back(f);
        return liste;
    }
    std::vector<FrontFenster> fenster() override { return alle; }
    bool schliesse(quint64 fenster) override {
        geschlossen.push_back(fenster);
        // Later queries no longer list the window, but vorn keeps its value; an unknown id is
        // recorded and also yields true.
        std::erase_if(alle, [fenster](const FrontFenster& f) { return f.fenster == fenster; });
        return true;
    }
};
