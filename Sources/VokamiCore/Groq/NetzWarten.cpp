#include "VokamiCore/Groq/NetzWarten.h"

#include "VokamiCore/Planer.h"
#include "VokamiCore/Zusage.h"

#include <QNetworkReply>

#include <memory>

using namespace std::chrono_literals;

namespace NetzWarten {

QCoro::Task<bool> pause(Planer& planer, int ms, std::stop_token stop) {
    Zusage<bool> fertig;
    auto kontext = std::make_unique<QObject>();
    planer.plane(ms, kontext.get(), [fertig] { fertig.erfuelle(true); });
    std::stop_callback wecker(stop, [fertig] { fertig.erfuelle(false); });
    // The planner or the stop token decides; the deadline is only a backstop.
    const auto ergebnis = co_await fertig.warte(std::chrono::milliseconds(ms) + 24h);
    co_return ergebnis.value_or(false) && !stop.stop_requested();
}

QCoro::Task<> regung(QNetworkReply* reply) {
    if (reply->isFinished() || reply->bytesAvailable() > 0) co_return;
    Zusage<bool> da;
    auto wecken = [da] { da.erfuelle(true); };
    const auto a = QObject::connect(reply, &QNetworkReply::readyRead, reply, wecken);
    const auto b = QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wecken);
    const auto c = QObject::connect(reply, &QNetworkReply::finished, reply, wecken);
    // The reply's own transfer time-out ends every wait; the deadline is only a backstop.
    co_await da.warte(24h);
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
}

} // namespace NetzWarten
