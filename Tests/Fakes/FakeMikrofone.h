/*
 * Answers both microphone queries from public fields, so a test sets them directly.
 */
#pragma once

#include "Plattform/Mikrofone.h"

class FakeMikrofone final : public Mikrofone {
public:
    std::vector<Mikrofon> geraete;
    QString standard;

    std::vector<Mikrofon> liste() override { return geraete; }
    QString standardUID() override { return standard; }
};
