#pragma once

#include "VokamiCore/Einrichtung/Rechtepruefung.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <chrono>
#include <vector>

// Answers every probe with `befund`, at once or, while `zurueckhalten` is set, only when
// the test fulfils the promise in `offen`. The actions change `befund` as the real
// facility would change the desktop, and are counted.
class FakeRechtepruefung final : public Rechtepruefung {
public:
    Systembefund befund;
    bool zurueckhalten = false;
    std::vector<Zusage<Systembefund>> offen;
    int pruefungen = 0;
    int stummAufgehoben = 0;
    int lesenEingeschaltet = 0;
    int toneinstellungenGeoeffnet = 0;

    QCoro::Task<Systembefund> pruefe() override {
        ++pruefungen;
        if (!zurueckhalten) co_return befund;
        Zusage<Systembefund> z;
        offen.push_back(z);
        auto warten = z.warte(std::chrono::hours(1));
        const auto antwort = co_await warten;
        co_return antwort.value_or(Systembefund{});
    }
    QCoro::Task<bool> hebeStummAuf() override {
        ++stummAufgehoben;
        if (!befund.quelle) co_return false;
        befund.quelle->stumm = false;
        co_return true;
    }
    QCoro::Task<bool> schalteLesenEin() override {
        ++lesenEingeschaltet;
        befund.lesenAn = true;
        co_return true;
    }
    bool oeffneToneinstellungen() override {
        ++toneinstellungenGeoeffnet;
        return befund.toneinstellungen;
    }

    // A desktop where everything works.
    static Systembefund allesDa() {
        Systembefund b;
        b.x11 = b.xinput21 = b.xtest = b.injektorLaeuft = true;
        b.bildschirmGreifbar = b.aktivesFenster = true;
        b.tonServer = true;
        b.quelle = Systembefund::Quelle{QStringLiteral("mic"),
                                        QStringLiteral("Eingebautes Mikrofon"), false, false};
        b.mikrofon = QStringLiteral("Eingebautes Mikrofon");
        b.toneinstellungen = true;
        b.lesenAn = true;
        return b;
    }
};
