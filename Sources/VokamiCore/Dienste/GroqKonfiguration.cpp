/*
 * Decides which service a request goes to and with which credential, model and headers. For a
 * language-model task, a usable own-key provider wins; otherwise the request goes to the backend
 * with a model chosen from the task, dsgvoModus and, for cleanup, the curated choice. The plain
 * configuration skips that choice and uses fixed models. Token and device id come from two static
 * sources that are asked anew for each backend configuration. Throughout, an address that cannot
 * be used falls back to proxyBasis, and a provider key is never paired with that fallback.
 */
#include "VokamiCore/Dienste/GroqKonfiguration.h"

#include "VokamiCore/Netz/Adressen.h"
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"
#include "VokamiCore/Verarbeitung/KuratierteModelle.h"
#include "VokamiCore/Verarbeitung/Modellwahl.h"

namespace {
const QString sttStandard = QStringLiteral("voxtral-mini-latest");

// Calling an empty std::function would throw, so a source that is not installed counts as having
// no value.
std::optional<QString> aufgerufen(const std::function<std::optional<QString>()>& quelle) {
    return quelle ? quelle() : std::nullopt;
}

// The own-key configuration of the task's slot, when it is usable.
std::optional<GroqKonfiguration> eigenerProvider(Aufgabe aufgabe, const KonfigEingaben& e) {
    // Vision has no own-key slot; cleanup uses the dictation slot and every other task the agent
    // slot. Each empty return below means that fuer goes on with the backend.
    if (aufgabe == Aufgabe::vision) return std::nullopt;
    const bool diktat = aufgabe == Aufgabe::cleanup;
    const QString& providerId = diktat ? e.byokDiktatProvider : e.byokAgentProvider;
    const QString& modell = diktat ? e.byokDiktatModell : e.byokAgentModell;
    if (providerId.isEmpty()) return std::nullopt;
    const auto provider = BYOKProviderKatalog::finde(providerId);
    if (!provider) return std::nullopt;
    const QString key = e.schluessel ? e.schluessel(providerId).value_or(QString()) : QString();
    // Only a provider that demands a key fails here; one that needs none passes with an empty key.
    if (provider->brauchtKey && key.isEmpty()) return std::nullopt;
    if (modell.isEmpty()) return std::nullopt;
    // A base that does not parse would send the provider key to the backend.
    if (!Adressen::parse(provider->baseURL)) return std::nullopt;

    const QString gespeichert = e.thinkingStufe ? e.thinkingStufe(providerId, modell) : QString();
    const QString stufeId = gespeichert.isEmpty() ? QStringLiteral("aus") : gespeichert;
    const ThinkingProtokoll protokoll = provider->thinkingProtokoll;
    // The default level holds only for a stored id the protocol does not list. With nothing
    // stored, stufeId is "aus" and no parameters are sent, whatever level was found.
    std::optional<ThinkingStufe> stufe = protokoll.defaultStufe();
    for (const auto& s : protokoll.stufen())
        if (s.id == stufeId) stufe = s;
    std::optional<QJsonObject> params;
    if (stufeId != QLatin1String("aus") && stufe) params = protokoll.params(*stufe);

    return GroqKonfiguration::byok(provider->baseURL, key, modell, !provider->openaiKompatibel,
                                   params, provider->temperaturWeglassen);
}
} // namespace

std::function<std::optional<QString>()> GroqKonfiguration::tokenQuelle;
std::function<std::optional<QString>()> GroqKonfiguration::geraeteIDQuelle;

const QUrl& GroqKonfiguration::proxyBasis() {
    static const QUrl basis(QStringLiteral("https://api.vokami.app/openai/v1"));
    return basis;
}

// An empty, unparsable or refused address ends at the default without an error; abgelehnterProxy
// lets a caller report the refused case.
QUrl GroqKonfiguration::backendBasis(const QString& proxyURL) {
    if (proxyURL.isEmpty()) return proxyBasis();
    const auto url = Adressen::parse(proxyURL);
    if (!url) return proxyBasis();
    // The account token must not travel in clear to another machine.
    if (Adressen::istKlartextNachAussen(*url)) return proxyBasis();
    return *url;
}

std::optional<QString> GroqKonfiguration::abgelehnterProxy(const QString& proxyURL) {
    if (proxyURL.isEmpty()) return std::nullopt;
    // Has to test the same conditions as backendBasis, or the reported address would not match the
    // one that was really refused.
    const auto url = Adressen::parse(proxyURL);
    if (!url || !Adressen::istKlartextNachAussen(*url)) return std::nullopt;
    return url->toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

GroqKonfiguration GroqKonfiguration::ausEinstellungen(const Einstellungen& einstellungen) {
    return ausEinstellungen(KonfigEingaben::aus(einstellungen));
}

GroqKonfiguration GroqKonfiguration::fuer(Aufgabe aufgabe, const Einstellungen& einstellungen) {
    return fuer(aufgabe, KonfigEingaben::aus(einstellungen));
}

GroqKonfiguration GroqKonfiguration::ausEinstellungen(const KonfigEingaben& e) {
    GroqKonfiguration k;
    k.baseURL = backendBasis(e.proxyURL);
    // A missing token becomes empty here; GroqVerbindung::request refuses the configuration only
    // if the device id is missing too.
    k.apiKey = aufgerufen(tokenQuelle).value_or(QString());
    k.geraeteID = aufgerufen(geraeteIDQuelle);
    k.sttModell = sttStandard;
    k.chatModell = QStringLiteral("mistral-medium-latest");
    k.backend = QStringLiteral("mistral");
    return k;
}

GroqKonfiguration GroqKonfiguration::fuer(Aufgabe aufgabe, const KonfigEingaben& e) {
    const QUrl basis = backendBasis(e.proxyURL);
    // Comes first, so neither dsgvoModus nor the curated model affects an own-key configuration.
    if (auto eigene = eigenerProvider(aufgabe, e)) return *eigene;

    std::optional<std::pair<QString, QString>> kuratiert;
    if (aufgabe == Aufgabe::cleanup) kuratiert = KuratierteModelle::aufloesen(e.diktatModell);
    // In this mode a curated model of any other backend is dropped, and backendUndModell chooses
    // as if none had been set.
    if (e.dsgvoModus && kuratiert && kuratiert->first != QLatin1String("mistral"))
        kuratiert.reset();
    const auto [backend, modell] = Modellwahl::backendUndModell(aufgabe, e.dsgvoModus, kuratiert);

    GroqKonfiguration k;
    k.baseURL = basis;
    k.apiKey = aufgerufen(tokenQuelle).value_or(QString());
    k.geraeteID = aufgerufen(geraeteIDQuelle);
    k.sttModell = sttStandard;
    k.chatModell = modell;
    k.backend = backend;
    if (aufgabe == Aufgabe::cleanup) {
        k.zweck = QStringLiteral("cleanup");
        // Written as a ready JSON fragment; other tasks and dsgvoModus leave the thinking
        // parameters unset.
        if (!e.dsgvoModus) k.thinkingParams = QJsonObject{{"reasoning_effort", "low"}};
    }
    return k;
}

GroqKonfiguration GroqKonfiguration::byok(const QString& baseURL, const QString& key,
                                          const QString& modell, bool anthropic,
                                          std::optional<QJsonObject> thinkingParams,
                                          bool temperaturWeglassen) {
    GroqKonfiguration k;
    const auto url = Adressen::parse(baseURL);
    // baseURL is filled even when parsing fails, so the key has to be decided by url and not by
    // baseURL.
    k.baseURL = url.value_or(proxyBasis());
    // Without a usable provider address the key stays home: it must never reach the backend.
    k.apiKey = url ? key : QString();
    k.sttModell = sttStandard;
    k.chatModell = modell;
    k.backend = QStringLiteral("byok");
    // Makes request leave out the device id and the backend headers, so "byok" is not sent, and
    // allows an empty key.
    k.direkt = true;
    k.anthropic = anthropic;
    k.thinkingParams = std::move(thinkingParams);
    k.temperaturWeglassen = temperaturWeglassen;
    return k;
}
