#pragma once

#include "Fakes/FakeAnzeigen.h"
#include "Fakes/FakeAudioRecorder.h"
#include "Fakes/FakeChatDienst.h"
#include "Fakes/FakeEinfueger.h"
#include "Fakes/FakePlaner.h"
#include "Fakes/FakeStreamDienst.h"
#include "Vokami/Koordinator/AufnahmeDienste.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/QARecord.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QByteArray>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// The coordinator's services over fakes, as its tests wire them: each recorder and stream
// client it makes is kept for the test to drive, the quality samples it hands on are
// collected, and the fake planer's clock is its monotonic clock. A test changes what it
// needs in the services `dienste()` returns before it builds the coordinator.
struct FakeAufnahmeDienste {
    FakePlaner planer;
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    VerlaufStore verlauf{speicher};
    FakeAnzeigen anzeigen;
    FakeEinfueger einfueger;
    FakeChatDienst chat;
    std::vector<std::shared_ptr<FakeAudioRecorder::Zustand>> recorder;
    std::vector<std::shared_ptr<FakeStreamDienst::Zustand>> streams;
    bool streamStartGelingt = true;
    bool tokenVorhanden = false;
    struct Probe {
        QARecord record;
        std::optional<QByteArray> audio;
        std::optional<QByteArray> screenshot;
    };
    std::vector<Probe> proben;

    FakeAufnahmeDienste() = default;
    FakeAufnahmeDienste(const FakeAufnahmeDienste&) = delete;
    FakeAufnahmeDienste& operator=(const FakeAufnahmeDienste&) = delete;

    AufnahmeDienste dienste(bool mitStream = true) {
        AufnahmeDienste d;
        d.speicher = speicher;
        d.planer = &planer;
        d.verlauf = &verlauf;
        d.anzeigen = &anzeigen;
        d.einfueger = &einfueger;
        d.chat = &chat;
        d.recorder = [this] {
            recorder.push_back(std::make_shared<FakeAudioRecorder::Zustand>());
            return std::make_unique<FakeAudioRecorder>(recorder.back());
        };
        if (mitStream) {
            d.stream = [this]() -> std::unique_ptr<StreamDienst> {
                auto z = std::make_shared<FakeStreamDienst::Zustand>();
                z->starteGelingt = streamStartGelingt;
                streams.push_back(z);
                return std::make_unique<FakeStreamDienst>(z);
            };
        }
        d.tokenVorhanden = [this] { return tokenVorhanden; };
        d.probeSenden = [this](const QARecord& r, std::optional<QByteArray> audio,
                               std::optional<QByteArray> screenshot) {
            proben.push_back({r, std::move(audio), std::move(screenshot)});
        };
        d.monotonMs = [this] { return planer.jetzt(); };
        return d;
    }

    FakeAudioRecorder::Zustand& rec() { return *recorder.back(); }
    FakeStreamDienst::Zustand& stream() { return *streams.back(); }
};

// A 220 Hz tone as 16 kHz mono PCM: what the level meter and the silence check take for
// speech.
inline QByteArray sprachton(double sekunden, double amplitude = 0.3) {
    const int n = static_cast<int>(sekunden * 16000);
    QByteArray pcm(n * 2, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<qint16>(amplitude * 32767 * std::sin(i * 2 * M_PI * 220 / 16000.0));
    return pcm;
}
