#include "VokamiCore/Groq/NetzWarten.h"

#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <array>
#include <coroutine>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Resumes the waiting coroutine (through the event loop) on the reply's next sign of life.
// No timer of its own: the reply's transfer time-out ends every wait.
struct RegungsWarter {
    QNetworkReply* reply;

    bool await_ready() const { return reply->isFinished() || reply->bytesAvailable() > 0; }

    void await_suspend(std::coroutine_handle<> griff) {
        auto verbindungen = std::make_shared<std::array<QMetaObject::Connection, 3>>();
        auto wecken = [verbindungen, griff] {
            if (!*verbindungen->begin()) return; // already woken
            for (auto& v : *verbindungen)
                QObject::disconnect(v);
            *verbindungen = {};
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [griff] { griff.resume(); }, Qt::QueuedConnection);
        };
        (*verbindungen)[0] = QObject::connect(reply, &QNetworkReply::readyRead, reply, wecken);
        (*verbindungen)[1] =
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wecken);
        (*verbindungen)[2] = QObject::connect(reply, &QNetworkReply::finished, reply, wecken);
    }

    void await_resume() const {}
};

} // namespace

namespace NetzWarten {

QCoro::Task<bool> pause(Planer& planer, int ms, std::stop_token stop) {
    Zusage<bool> fertig;
    auto kontext = std::make_unique<QObject>();
    planer.plane(ms, kontext.get(), [fertig] { fertig.erfuelle(true); });
    std::stop_callback wecker(stop, [fertig] { fertig.erfuelle(false); });
    // The planner or the stop token decides; the deadline is only a backstop.
    const auto ergebnis = co_await fertig.warte(std::chrono::milliseconds(ms) + 60s);
    co_return ergebnis.value_or(false) && !stop.stop_requested();
}

QCoro::Task<> regung(QNetworkReply* reply) {
    co_await RegungsWarter{reply};
}

} // namespace NetzWarten
