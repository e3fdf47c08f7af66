/*
 * Plays a streaming recogniser from a state block that the test and the client hold together.
 * starte opens a run with a new promise, the test pushes partial text through teil and the
 * transcript through liefereFinal, and beende waits for that promise. A result must come after
 * starte, because starte replaces the promise.
 */
#pragma once

#include "Vokami/Koordinator/StreamDienst.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <chrono>
#include <memory>

// A streaming recogniser driven by the test. The state is shared, so the test keeps a
// handle after the coordinator took the client.
class FakeStreamDienst final : public StreamDienst {
public:
    struct Zustand {
        bool starteGelingt = true;
        bool aktiv = false;
        int starts = 0;
        int vorverbindungen = 0;
        int endeSignale = 0;
        int abbrueche = 0;
        QByteArray gesendet;
        QString voll;
        Rueckruf delta;
        Rueckruf segment;
        Zusage<std::optional<QString>> final;

        // The backend's final transcript for the current run (nothing: no final).
        void liefereFinal(std::optional<QString> text) { final.erfuelle(std::move(text)); }
        void teil(const QString& text) {
            voll = text;
            if (delta) delta(text);
        }
    };

    explicit FakeStreamDienst(std::shared_ptr<Zustand> z)
        : z_(std::move(z)) {}

    void setzeRueckrufe(Rueckruf delta, Rueckruf segment) override {
        z_->delta = std::move(delta);
        z_->segment = std::move(segment);
    }
    bool starte(const QString&, const QString&, bool) override {
        ++z_->starts;
        if (!z_->starteGelingt) return false;
        z_->aktiv = true;
        z_->voll.clear();
        // A new promise for this run; one already fulfilled in the last run would end the next
        // beende at once.
        z_->final = {};
        return true;
    }
    bool vorverbinde(const QString&, const QString&, bool) override {
        ++z_->vorverbindungen;
        return z_->starteGelingt;
    }
    void sende(const QByteArray& chunk) override { z_->gesendet += chunk; }
    void endeSignalisieren() override { ++z_->endeSignale; }
    QCoro::Task<std::optional<QString>> beende() override {
        // Local copies: the state outlives this client during the wait, and a later starte, which
        // replaces the promise in the state, leaves the one awaited here alone.
        auto zustand = z_;
        auto final = zustand->final;
        const auto r = co_await final.warte(std::chrono::milliseconds(6000));
        zustand->aktiv = false;
        // Outer empty means the 6 s ran out, inner empty means there was no final; both return
        // nothing.
        co_return r ? *r : std::nullopt;
    }
    void brichAb() override {
        ++z_->abbrueche;
        z_->aktiv = false;
        // Wakes a beende still waiting, which then returns nothing instead of sitting out its
        // timeout.
        z_->final.erfuelle(std::nullopt);
    }
    QString voll() const override { return z_->voll; }
    bool diktatAktiv() const override { return z_->aktiv; }

private:
    std::shared_ptr<Zustand> z_;
};
