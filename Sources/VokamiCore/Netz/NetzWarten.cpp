#include "VokamiCore/Netz/NetzWarten.h"

#include "VokamiCore/Grundlagen/Planer.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>

#include <array>
#include <coroutine>
#include <memory>

using namespace std::chrono_literals;

namespace {

using Verbindungen = std::array<QMetaObject::Connection, 4>;

// Disconnects all; false when that had happened already (woken before).
bool loese(Verbindungen& verbindungen) {
    if (!verbindungen[0]) return false;
    for (auto& v : verbindungen)
        QObject::disconnect(v);
    verbindungen = {};
    return true;
}

// Resumes the waiting coroutine (through the event loop) on the reply's next sign of life,
// at once when the reply is deleted: no event loop may be left to deliver it then.
// No timer of its own: the reply's deadline ends every wait.
struct RegungsWarter {
    QPointer<QNetworkReply> reply;

    bool await_ready() const {
        return !reply || reply->isFinished() || reply->bytesAvailable() > 0;
    }

    void await_suspend(std::coroutine_handle<> griff) {
        auto verbindungen = std::make_shared<Verbindungen>();
        auto wecken = [verbindungen, griff] {
            if (!loese(*verbindungen)) return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [griff] { griff.resume(); }, Qt::QueuedConnection);
        };
        auto weg = [verbindungen, griff] {
            if (loese(*verbindungen)) griff.resume();
        };
        QNetworkReply* r = reply;
        (*verbindungen)[0] = QObject::connect(r, &QNetworkReply::readyRead, r, wecken);
        (*verbindungen)[1] = QObject::connect(r, &QNetworkReply::metaDataChanged, r, wecken);
        (*verbindungen)[2] = QObject::connect(r, &QNetworkReply::finished, r, wecken);
        (*verbindungen)[3] = QObject::connect(r, &QObject::destroyed, weg);
    }

    void await_resume() const {}
};

// Resumes the waiting coroutine when the reply finishes or is deleted.
struct EndeWarter {
    QPointer<QNetworkReply> reply;

    bool await_ready() const { return !reply || reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> griff) {
        auto verbindungen = std::make_shared<Verbindungen>();
        auto wecken = [verbindungen, griff] {
            if (loese(*verbindungen)) griff.resume();
        };
        QNetworkReply* r = reply;
        (*verbindungen)[0] = QObject::connect(r, &QNetworkReply::finished, r, wecken);
        (*verbindungen)[1] = QObject::connect(r, &QObject::destroyed, wecken);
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

// The waiters are named first: g++ 12 destroys an awaited temporary twice, and these hold
// a QPointer.
QCoro::Task<> regung(QNetworkReply* reply) {
    RegungsWarter warter{reply};
    co_await warter;
}

QCoro::Task<> ende(QNetworkReply* reply) {
    EndeWarter warter{reply};
    co_await warter;
}

} // namespace NetzWarten
