#include "VokamiCore/Konto/PromptSync.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Konto/HttpAntwort.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

namespace {

constexpr int zeitlimitMs = 60000;

QString anzahlText(const QString& text) {
    return QString::number(Zeichen::anzahl(text));
}

} // namespace

PromptSync::PromptSync(std::shared_ptr<Speicher> speicher, std::function<QUrl()> basis,
                       QNetworkAccessManager* session, QObject* parent)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , basis_(std::move(basis))
    , session_(session) {
    timer_.setInterval(intervallMs);
    connect(&timer_, &QTimer::timeout, this, [this] { aktualisiereLosgeloest(); });
}

void PromptSync::starteAutomatik() {
    aktualisiereLosgeloest();
    timer_.start();
}

QCoro::Task<> PromptSync::aktualisiereLosgeloest() {
    try {
        co_await aktualisiere();
    } catch (...) {
        log().schreibe(QStringLiteral("FEHLER: Prompt-Sync abgebrochen"));
    }
}

QCoro::Task<> PromptSync::aktualisiere() {
    QPointer self(this);
    const auto speicher = speicher_;
    if (const auto text = co_await hole(QStringLiteral("/prompt/cleanup"))) {
        Einstellungen(speicher).setzeServerCleanupPrompt(*text);
        log().schreibe(QStringLiteral("Cleanup-Prompt vom Server aktualisiert (") +
                       anzahlText(*text) + QStringLiteral(" Zeichen)"));
    }
    if (!self) co_return;
    if (const auto text = co_await hole(QStringLiteral("/prompt/edit"))) {
        Einstellungen(speicher).setzeServerEditPrompt(*text);
        log().schreibe(QStringLiteral("Edit-Prompt vom Server aktualisiert (") + anzahlText(*text) +
                       QStringLiteral(" Zeichen)"));
    }
}

QCoro::Task<std::optional<QString>> PromptSync::hole(QString pfad) {
    const QUrl basis = basis_();
    if (!basis.isValid() || basis.isRelative() || basis.host().isEmpty()) co_return std::nullopt;
    // The absolute path replaces any path of the base.
    QNetworkRequest anfrage(basis.resolved(QUrl(pfad)));
    anfrage.setTransferTimeout(zeitlimitMs);
    HttpAntwort antwort;
    try {
        antwort = co_await HttpAntwort::sende(session_, anfrage, "GET");
    } catch (const TransportFehler& f) {
        log().schreibe(QStringLiteral("Prompt-Sync übersprungen (") + pfad + QStringLiteral("): ") +
                       f.text);
        co_return std::nullopt;
    }
    if (antwort.status != 200) co_return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(antwort.koerper);
    if (decoder.hasError() || text.trimmed().isEmpty()) co_return std::nullopt;
    co_return text;
}
