/*
 * Gives the agent four tools: asking a vision model about the screen, searching the web, opening a
 * web address and reading the text of a page. The functions at the end bind the surroundings and
 * the shared services into handlers, and each handler passes its arguments to a helper that
 * answers with a result or an error text for the model. For the screen, frageVision gets a
 * picture, sends the body built by visionKoerper and reduces the reply to a Visionsantwort, which
 * bildschirmAktion turns into the tool's answer.
 */
#include "Vokami/Agent/VisionWerkzeuge.h"

#include "Plattform/Anzeigesitzung.h"

#include "VokamiCore/Agent/AssistentPrompt.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Dienste/GroqVerbindung.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Grundlagen/Ausnahmetext.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Texte/Texte.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace VisionWerkzeuge {
namespace {

// Wraps a result that is already known in a task, so that webOeffnen, which awaits nothing, can
// return the same type as the handlers that do.
QCoro::Task<Werkzeugausgabe> fertig(Werkzeugausgabe a) {
    co_return a;
}

// Counts grapheme clusters, not UTF-16 units, so the cut never splits a letter from its accent.
// With "e", a combining accent and "b", a limit of 1 finds the first boundary at 2 and keeps both
// units of the accented letter.
QString ersteZeichen(const QString& text, int anzahl) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    qsizetype pos = 0;
    while (n < anzahl) {
        const qsizetype naechste = f.toNextBoundary();
        // The finder returns -1 once no boundary is left: the text has fewer characters than the
        // limit, or is empty, and stays whole.
        if (naechste < 0) return text;
        pos = naechste;
        ++n;
    }
    return text.left(pos);
}

// An exception_ptr can't be asked for its type, so it is thrown again and sorted by the handlers.
// The pointer must not be null; frageVision passes the exception it has just caught.
bool istDienstFehler(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const DienstFehler&) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<Werkzeugausgabe> bildschirmAktion(QJsonObject argumente, QString anweisung,
                                              std::shared_ptr<Diktatsitzung> sitzung,
                                              QPointer<QObject> waechter,
                                              std::shared_ptr<const AktionsDienste> d) {
    // The QPointer turns null when its object is destroyed. The action then ends before a picture
    // is taken or a request is sent.
    if (!waechter) co_return Werkzeugausgabe::fehler(QStringLiteral("Interner Fehler."));
    const QJsonValue f = argumente.value(QStringLiteral("frage"));
    // A missing "frage", or one that is not a string such as 5, falls back to the user's
    // instruction. An empty string is still a string and is used as it is.
    const QString frage = f.isString() ? f.toString() : anweisung;
    const Visionsantwort a =
        co_await frageVision(AssistentPrompt::visionSystem, QStringLiteral("ANWEISUNG: ") + frage,
                             sitzung, QJsonArray(), d);
    switch (a.art) {
    case Visionsantwort::Art::keinBild:
        // Only without an X server is the session the reason.
        co_return Werkzeugausgabe::fehler(
            Texte::text(Anzeigesitzung::istX11() ? QStringLiteral("vision.fotoFehlgeschlagen")
                                                 : QStringLiteral("recht.bildschirm")));
    case Visionsantwort::Art::nichtsLesbar:
        co_return Werkzeugausgabe::fehler(Texte::text(QStringLiteral("vision.nichtsLesbar")));
    case Visionsantwort::Art::fehlgeschlagen:
        co_return Werkzeugausgabe::fehler(QStringLiteral("Bildanalyse gerade nicht verfügbar."));
    case Visionsantwort::Art::antwort:
        // frageVision trims the reply, so one of white space alone arrives here as an empty answer
        // and counts as a failure.
        if (a.text.isEmpty())
            co_return Werkzeugausgabe::fehler(
                QStringLiteral("Bildanalyse gerade nicht verfügbar."));
        co_return Werkzeugausgabe::ok(a.text);
    }
    // Every case above returns, so only a value without a case of its own gets here.
    co_return Werkzeugausgabe::fehler(QStringLiteral("Interner Fehler."));
}

QCoro::Task<Werkzeugausgabe> sucheAktion(QJsonObject argumente,
                                         std::shared_ptr<Speicher> speicher) {
    const QJsonValue q = argumente.value(QStringLiteral("query"));
    const QString query = q.isString() ? q.toString().trimmed() : QString();
    if (query.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Keine Suchanfrage."));
    QString text;
    // Reading the configuration is inside the try as well, so an exception there gives the model
    // the same message as a failed search.
    try {
        const GroqVerbindung v(GroqKonfiguration::ausEinstellungen(Einstellungen(speicher)));
        text = co_await v.websuche(query);
    } catch (...) {
        co_return Werkzeugausgabe::fehler(QStringLiteral("Web-Suche gerade nicht verfügbar."));
    }
    if (text.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Keine Treffer."));
    co_return Werkzeugausgabe::ok(text);
}

QCoro::Task<Werkzeugausgabe> seiteAktion(QPointer<QObject> waechter,
                                         std::shared_ptr<const AktionsDienste> d) {
    if (!waechter) co_return Werkzeugausgabe::fehler(QStringLiteral("Interner Fehler."));
    QString text;
    // Without a seitentext service the text stays empty and ends in the same error as a page that
    // yields nothing.
    if (d->seitentext) text = co_await d->seitentext();
    text = ersteZeichen(text, seitenZeichen);
    if (text.isEmpty())
        co_return Werkzeugausgabe::fehler(Texte::text(QStringLiteral("recht.automation")));
    co_return Werkzeugausgabe::ok(text);
}

} // namespace

// The order is system prompt, earlier messages, then the new question with its picture. The
// entries of verlauf go in unchanged, so they must already be complete message objects.
QJsonObject visionKoerper(const QString& modell, const QString& system, const QJsonArray& verlauf,
                          const QString& nutzer, const QByteArray& jpeg, bool objektForm) {
    // The picture travels inside the JSON as a data URL. Base64 turns 3 bytes into 4 characters,
    // so 300 KB of JPEG become about 400 KB of text.
    const QString daten =
        QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
    QJsonArray nachrichten{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                       {QStringLiteral("content"), system}}};
    for (const auto& n : verlauf)
        nachrichten.append(n);
    // The same data URL is sent either as {"url": ...} or as a bare string, depending on the form
    // the receiving end expects.
    const QJsonValue bild =
        objektForm ? QJsonValue(QJsonObject{{QStringLiteral("url"), daten}}) : QJsonValue(daten);
    nachrichten.append(
        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                    {QStringLiteral("content"),
                     QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                            {QStringLiteral("text"), nutzer}},
                                QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")},
                                            {QStringLiteral("image_url"), bild}}}}});
    return QJsonObject{{QStringLiteral("model"), modell},
                       {QStringLiteral("temperature"), 0.2},
                       {QStringLiteral("messages"), nachrichten}};
}

// The parameters are taken by value because the coroutine suspends, and references could outlive
// what they point to. Failures of the request or its reply come back as fehlgeschlagen, not as an
// exception.
QCoro::Task<Visionsantwort> frageVision(QString system, QString nutzer,
                                        std::shared_ptr<Diktatsitzung> sitzung, QJsonArray verlauf,
                                        std::shared_ptr<const AktionsDienste> d) {
    // A screenshot already held by the session wins over a new one. It is copied, so the session
    // keeps it for further questions. Without a session or a stored picture, the window is
    // photographed now.
    std::optional<QByteArray> jpeg = sitzung ? sitzung->aktionsScreenshot : std::nullopt;
    if (!jpeg) {
        Fensterfoto foto;
        if (d->fensterShot) {
            auto aufnahme = d->fensterShot();
            foto = co_await std::move(aufnahme);
        }
        switch (foto.art) {
        case Fensterfoto::Art::bild:
            // The other cases return, so past this switch jpeg holds a value. The log line and the
            // request below dereference it without asking again, and a new case must keep to that.
            jpeg = std::move(foto.jpeg);
            break;
        case Fensterfoto::Art::nichtsLesbar:
            log().schreibe(QStringLiteral("🔎 Vision: Fensterbild unter der Mindestgröße"));
            co_return Visionsantwort{Visionsantwort::Art::nichtsLesbar, {}};
        case Fensterfoto::Art::keinBild:
            co_return Visionsantwort{Visionsantwort::Art::keinBild, {}};
        }
    }

    const GroqKonfiguration konfig =
        GroqKonfiguration::fuer(Aufgabe::vision, Einstellungen(d->speicher));
    // Both numbers are integer divisions: 2047 bytes are logged as 1KB, and a history of 6
    // messages as 3.
    log().schreibe(QStringLiteral("🔎 Vision: ") + konfig.chatModell + QStringLiteral(" jpeg=") +
                   QString::number(jpeg->size() / 1024) + QStringLiteral("KB verlauf=") +
                   QString::number(verlauf.size() / 2));
    QByteArray antwort;
    try {
        const GroqVerbindung v(konfig);
        HttpAnfrage a = v.request(QStringLiteral("chat/completions"), "POST");
        a.setzeHeader("Content-Type", "application/json");
        // The object form is used only when konfig.direkt is set and konfig.anthropic is not;
        // every other combination sends the bare string.
        a.koerper = QJsonDocument(visionKoerper(konfig.chatModell, system, verlauf, nutzer, *jpeg,
                                                konfig.direkt && !konfig.anthropic))
                        .toJson(QJsonDocument::Compact);
        antwort = co_await v.sende(std::move(a));
    } catch (...) {
        const auto fehler = std::current_exception();
        log().schreibe(QStringLiteral("FEHLER: ") +
                       (istDienstFehler(fehler) ? QStringLiteral("🔎 Vision-Call Dienstfehler: ")
                                                : QStringLiteral("🔎 Vision-Call Fehler: ")) +
                       Ausnahmetext::von(fehler));
        co_return Visionsantwort{Visionsantwort::Art::fehlgeschlagen, {}};
    }
    // A reply that is not JSON needs no check of its own: it parses to a null document, whose
    // object and "choices" are empty, and so ends at the next test.
    const QJsonArray choices =
        QJsonDocument::fromJson(antwort).object().value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty() || !choices.first().isObject())
        co_return Visionsantwort{Visionsantwort::Art::fehlgeschlagen, {}};
    const QJsonValue nachricht = choices.first().toObject().value(QStringLiteral("message"));
    // toObject() on something that is no object gives an empty one, so content can be read before
    // the test below refuses both a wrong message and content that is not a string.
    const QJsonValue inhalt = nachricht.toObject().value(QStringLiteral("content"));
    if (!nachricht.isObject() || !inhalt.isString())
        co_return Visionsantwort{Visionsantwort::Art::fehlgeschlagen, {}};
    co_return Visionsantwort{Visionsantwort::Art::antwort, inhalt.toString().trimmed()};
}

// Either fehler is set and the address is empty, or url and text are set and fehler is empty.
// Callers test fehler first.
WebZiel webZiel(const QJsonObject& argumente) {
    const QJsonValue u = argumente.value(QStringLiteral("url"));
    QString text = u.isString() ? Leerraum::ohneRandBlanks(u.toString()) : QString();
    if (text.isEmpty()) return {{}, {}, QStringLiteral("Keine URL.")};
    if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {{}, {}, QStringLiteral("Ungültige URL.")};
    const QString schema = url.scheme().toLower();
    // Only web pages: another scheme would hand a file or a program to some other handler.
    if (schema != QLatin1String("http") && schema != QLatin1String("https"))
        return {{}, {}, QStringLiteral("Nur Webadressen (http/https) werden geöffnet.")};
    return {url, text, {}};
}

// The handler is a plain lambda that passes copies of its captures to the coroutine. The running
// task thus owns what it needs and does not depend on the handler still existing; a lambda that
// was itself a coroutine would read its captures from the handler after each suspension.
Werkzeug bildschirmLesen(const Werkzeugumfeld& u, std::shared_ptr<const AktionsDienste> d) {
    return {QStringLiteral("bildschirm_lesen"), Werkzeuge::bildschirmSpec(),
            [anweisung = u.anweisung, sitzung = u.sitzung, waechter = u.waechter,
             d](QJsonObject argumente) {
                return bildschirmAktion(std::move(argumente), anweisung, sitzung, waechter, d);
            }};
}

Werkzeug webSuche(const Werkzeugumfeld& u) {
    return {QStringLiteral("web_suche"), Werkzeuge::sucheSpec(),
            [speicher = u.speicher](QJsonObject argumente) {
                return sucheAktion(std::move(argumente), speicher);
            }};
}

Werkzeug webOeffnen(const Werkzeugumfeld&, std::shared_ptr<const AktionsDienste> d) {
    return {QStringLiteral("web_oeffnen"), Werkzeuge::webOeffnenSpec(), [d](QJsonObject argumente) {
                const WebZiel ziel = webZiel(argumente);
                if (!ziel.fehler.isEmpty()) return fertig(Werkzeugausgabe::fehler(ziel.fehler));
                // A missing opener and one that returns false give the same error, so success is
                // reported only after the opener has returned true.
                if (!d->oeffneURL || !d->oeffneURL(ziel.url))
                    return fertig(Werkzeugausgabe::fehler(QStringLiteral("Konnte nicht öffnen.")));
                return fertig(Werkzeugausgabe::ok(QStringLiteral("Geöffnet: ") + ziel.text));
            }};
}

// The tool takes no arguments, so whatever the model sends along is ignored.
Werkzeug seiteLesen(const Werkzeugumfeld& u, std::shared_ptr<const AktionsDienste> d) {
    return {QStringLiteral("seite_lesen"), Werkzeuge::seiteSpec(),
            [waechter = u.waechter, d](QJsonObject) { return seiteAktion(waechter, d); }};
}

} // namespace VisionWerkzeuge
