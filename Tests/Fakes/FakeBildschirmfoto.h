/*
 * Answers capture requests at once from images the test has stored, reporting a missing one
 * through the error text.
 */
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

    QFuture<Bildschirmaufnahme> nimm(quint64 fenster) override {
        gefragt.push_back(fenster);
        // A null screen image is delivered together with an error, whereas a stored window image
        // is passed on without a null check.
        if (fenster == 0)
            return fertig(schirm, schirm.isNull() ? QStringLiteral("kein Bildschirm") : QString());
        const auto it = fensterBilder.find(fenster);
        if (it == fensterBilder.end()) return fertig({}, QStringLiteral("kein Bild"));
        return fertig(it->second, {});
    }
    // Depends on the screen image alone; window images do not make it true.
    bool moeglich() override { return !schirm.isNull(); }

private:
    static QFuture<Bildschirmaufnahme> fertig(QImage bild, QString fehler) {
        // The future is already finished, so no event loop is needed to get the result.
        return QtFuture::makeReadyFuture(Bildschirmaufnahme{std::move(bild), std::move(fehler)});
    }
};
