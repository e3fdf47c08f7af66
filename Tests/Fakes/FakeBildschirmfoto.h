#pragma once

#include "Plattform/Bildschirmfoto.h"

#include <map>
#include <vector>

// Hands out prepared images and records which window was asked for (0: the screen).
class FakeBildschirmfoto final : public Bildschirmfoto {
public:
    std::map<quint64, QImage> fensterBilder;
    QImage schirm;
    std::vector<quint64> gefragt;

    QImage fenster(quint64 fenster, QString& fehler) override {
        gefragt.push_back(fenster);
        const auto it = fensterBilder.find(fenster);
        if (it == fensterBilder.end()) fehler = QStringLiteral("kein Bild");
        return it == fensterBilder.end() ? QImage() : it->second;
    }
    QImage bildschirm(QString& fehler) override {
        gefragt.push_back(0);
        if (schirm.isNull()) fehler = QStringLiteral("kein Bildschirm");
        return schirm;
    }
};
