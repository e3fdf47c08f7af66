/*
 * Fetches two prompts from the backend one after the other and puts accepted texts into the
 * settings. The timer and starteAutomatik go through aktualisiereLosgeloest, which wraps
 * aktualisiere; that calls hole once per path. hole answers nullopt for anything unusable, so the
 * stored prompt stays untouched and a failed first fetch does not stop the second.
 */
#include "VokamiCore/Konto/PromptSync.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Netz/HttpTor.h"

#include <QPointer>
#include <QStringDecoder>

namespace {

// The log lines give this length instead of the prompt's text.
QString anzahlText(const QString& text) {
    return QString::number(Zeichen::anzahl(text));
}

} // namespace

PromptSync::PromptSync(std::shared_ptr<Speicher> speicher, std::function<QUrl()> basis,
                       QNetworkAccessManager* session, QObject* parent, int fristMs)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , basis_(std::move(basis))
    , session_(session)
    , fristMs_(fristMs) {
    timer_.setInterval(intervallMs);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(&timer_, &QTimer::timeout, this, [this] { aktualisiereLosgeloest(); });
}

// The timer first fires after a full interval, hence the direct call. Calling this again fetches
// again and restarts the interval.
void PromptSync::starteAutomatik() {
    aktualisiereLosgeloest();
    timer_.start();
}

QCoro::Task<> PromptSync::aktualisiereLosgeloest() {
    try {
        co_await aktualisiere();
    } catch (...) {
        // Nobody awaits this task, so an exception let through here would reach no one.
        log().schreibe(QStringLiteral("FEHLER: Prompt-Sync abgebrochen"));
    }
}

QCoro::Task<> PromptSync::aktualisiere() {
    QPointer self(this);
    // A copy in the frame keeps the store alive if this object ends during the first fetch; the
    // clean-up prompt can then still be stored.
    const auto speicher = speicher_;
    // A prompt already in force is not written again: every write rewrites the whole store.
    if (const auto text = co_await hole(QStringLiteral("/prompt/cleanup"))) {
        Einstellungen einst(speicher);
        // Compared trimmed but stored as received: an answer that differs from the prompt in force
        // only by surrounding white space causes no write.
        if (einst.cleanupPrompt() != text->trimmed())
            einst.setze(Einst::cleanupPromptServer, *text);
        log().schreibe(QStringLiteral("Cleanup-Prompt vom Server aktualisiert (") +
                       anzahlText(*text) + QStringLiteral(" Zeichen)"));
    }
    // The next hole() reads members, so it must not start once this object is gone.
    if (!self) co_return;
    if (const auto text = co_await hole(QStringLiteral("/prompt/edit"))) {
        Einstellungen einst(speicher);
        if (einst.editPrompt() != text->trimmed()) einst.setze(Einst::editPromptServer, *text);
        log().schreibe(QStringLiteral("Edit-Prompt vom Server aktualisiert (") + anzahlText(*text) +
                       QStringLiteral(" Zeichen)"));
    }
}

QCoro::Task<std::optional<QString>> PromptSync::hole(QString pfad) {
    const QUrl basis = basis_();
    // An absolute address can still lack a host, so that is tested separately.
    if (!basis.isValid() || basis.isRelative() || basis.host().isEmpty()) co_return std::nullopt;
    // The absolute path replaces any path of the base.
    HttpAnfrage anfrage;
    // A base path "/api" with pfad "/prompt/edit" gives "/prompt/edit", not "/api/prompt/edit".
    anfrage.netz.setUrl(basis.resolved(QUrl(pfad)));
    HttpTor::Grenzen grenzen;
    grenzen.fristMs = fristMs_;
    grenzen.maxBytes = maxPromptBytes;
    HttpTor::Antwort antwort;
    try {
        // From this wait on only locals and constants are used, so hole can finish after its
        // object's end.
        antwort = co_await HttpTor::sende(std::move(anfrage), grenzen, {}, session_);
    } catch (const TransportFehler& f) {
        log().schreibe(QStringLiteral("Prompt-Sync übersprungen (") + pfad + QStringLiteral("): ") +
                       f.text);
        co_return std::nullopt;
    } catch (const Abbruch&) {
        co_return std::nullopt; // the program is ending
    }
    // Any other status, 204 included, is skipped without a log line.
    if (antwort.status != 200) co_return std::nullopt;
    // Only a whole answer replaces the prompt in force.
    if (antwort.rest == HttpTor::Antwort::Rest::zuGross) {
        log().schreibe(QStringLiteral("Prompt-Sync übersprungen (") + pfad +
                       QStringLiteral("): Antwort größer als %1 KiB").arg(maxPromptBytes / 1024));
        co_return std::nullopt;
    }
    if (!antwort.ganz()) {
        log().schreibe(QStringLiteral("Prompt-Sync übersprungen (") + pfad +
                       QStringLiteral("): Antwort unvollständig"));
        co_return std::nullopt;
    }
    // Stateless makes a character cut off at the end an error instead of a remainder held for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(antwort.koerper);
    if (decoder.hasError() || text.trimmed().isEmpty()) co_return std::nullopt;
    co_return text;
}
