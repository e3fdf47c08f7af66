#pragma once

#include "Plattform/Frontanwendung.h"

class FakeFrontanwendung final : public Frontanwendung {
public:
    std::optional<FrontFenster> vorn;
    std::vector<FrontFenster> alle;

    std::optional<FrontFenster> aktiv() override { return vorn; }
    std::vector<FrontFenster> fensterVon(qint64 pid) override {
        std::vector<FrontFenster> liste;
        for (const auto& f : alle)
            if (f.pid == pid) liste.push_back(f);
        return liste;
    }
};
