#pragma once

#include "Vokami/Fremdzugriff/Einfueger.h"

#include <QStringList>

#include <chrono>
#include <optional>

// Records what would reach the focused application. `fokus` is the window that has the
// focus now; taking text back from another window is refused as the real one does.
class FakeEinfueger final : public Einfueger {
public:
    QStringList ereignisse; // "paste:<text>", "tippe:<text>", "loesche:<n>", "cmdz"
    quint64 fokus = 7;
    bool pasteGelingt = true;
    bool istVertraut = false;
    // When set, a paste waits for it before its keystroke, as the real one waits for the
    // clipboard to settle.
    std::optional<Zusage<bool>> vorDerTaste;

    QCoro::Task<Tastenergebnis> fuegeEin(QString text, bool) override {
        if (!pasteGelingt) co_return Tastenergebnis{false, 0, QStringLiteral("kein Ziel")};
        if (vorDerTaste) {
            auto warten = vorDerTaste->warte(std::chrono::seconds(30));
            co_await warten;
        }
        ereignisse << QStringLiteral("paste:") + text;
        co_return Tastenergebnis{true, fokus, {}};
    }
    Zusage<Tastenergebnis> tippe(const QString& text) override {
        ereignisse << QStringLiteral("tippe:") + text;
        return fertig({true, fokus, {}});
    }
    Zusage<Tastenergebnis> loescheZeichen(int anzahl, quint64 ziel) override {
        if (ziel != 0 && ziel != fokus)
            return fertig({false, 0, QStringLiteral("Fokus gewechselt")});
        ereignisse << QStringLiteral("loesche:%1").arg(anzahl);
        return fertig({true, fokus, {}});
    }
    Zusage<Tastenergebnis> simuliereCmdZ(quint64 ziel) override {
        if (ziel != 0 && ziel != fokus)
            return fertig({false, 0, QStringLiteral("Fokus gewechselt")});
        ereignisse << QStringLiteral("cmdz");
        return fertig({true, fokus, {}});
    }
    bool vertraut() const override { return istVertraut; }

private:
    static Zusage<Tastenergebnis> fertig(Tastenergebnis r) {
        Zusage<Tastenergebnis> z;
        z.erfuelle(std::move(r));
        return z;
    }
};
