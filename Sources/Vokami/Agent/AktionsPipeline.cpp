/*
 * Carries one instruction through a single coroutine, verarbeite: settle the wording, fetch the
 * context, build the tool box, assemble the messages, run the agent, then choose between replacing
 * text and showing a window. All outside access goes through the shared AktionsDienste. Each
 * co_await may outlast the owner of `assistent` and `frage`, so waechter is tested again after
 * each one before either is used. The conversation memory is touched at three points whose order
 * matters: expiry, reading the messages, and storing the turn once the run has succeeded.
 */
#include "Vokami/Agent/AktionsPipeline.h"

#include "Vokami/Agent/AgentStatus.h"
#include "Vokami/Agent/Werkzeugausstattung.h"
#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "VokamiCore/Agent/Agent.h"
#include "VokamiCore/Agent/AssistentPrompt.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/GroqChatSender.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/PfadAlias.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Netz/DienstFehler.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/AssistentSession.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QDir>
#include <QLocale>

namespace {

// Used for log lines that should carry the length of a text and not its words.
QString z(const QString& text) {
    return QString::number(Zeichen::anzahl(text));
}

// Rethrows to get the concrete type back, so the pointer must not be null; verarbeite tests it
// first. The two specific types are caught ahead of std::exception, which would otherwise take
// them if they derive from it.
QString fehlerZeile(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const DienstFehler& f) {
        return QStringLiteral("🤖 Agent Dienstfehler: ") + QString::fromUtf8(f.what());
    } catch (const TransportFehler& f) {
        return QStringLiteral("🤖 Agent Netzfehler: ") + QString::number(int(f.code)) +
               QStringLiteral(" ") + f.text;
    } catch (const std::exception& f) {
        return QStringLiteral("🤖 Agent fehlgeschlagen: ") + QString::fromUtf8(f.what());
    } catch (...) {
        return QStringLiteral("🤖 Agent fehlgeschlagen: unbekannter Fehler");
    }
}

} // namespace

// Fills in the clock, the home directory and the sender when they are missing. The other optional
// services (kontext, appName, standardBrowser, waehleZumErsetzen) may stay empty and are tested
// before each call.
AktionsPipeline::AktionsPipeline(AktionsDienste dienste) {
    if (!dienste.jetzt) dienste.jetzt = [] { return QDateTime::currentDateTime(); };
    if (dienste.heim.isEmpty()) dienste.heim = QDir::homePath();
    if (!dienste.sender) {
        // The stop token travels into the sender, so that aborting the session can reach a request
        // under way.
        dienste.sender = [](const GroqKonfiguration& k, std::stop_token stop) {
            return std::make_shared<GroqChatSender>(GroqVerbindung(k), k.chatModell, 0.2,
                                                    std::function<void()>(),
                                                    std::function<void(const QString&)>(), stop);
        };
    }
    // Const from here on: runs share this one object, so no run can change the services under
    // another.
    d_ = std::make_shared<const AktionsDienste>(std::move(dienste));
}

// With full authority nothing counts as locked, whatever the switches say. Otherwise each
// switched-off group adds one label, so a list of one entry means the other three groups are on.
QStringList AktionsPipeline::gesperrt(const Einstellungen& e, bool vollmacht) {
    if (vollmacht) return {};
    QStringList l;
    if (!e.lies(Einst::agentDateienAktiv)) l.append(QStringLiteral("Dateien lesen/durchsuchen"));
    if (!e.lies(Einst::agentKalenderAktiv)) l.append(QStringLiteral("Kalender & Erinnerungen"));
    if (!e.lies(Einst::agentShortcutsAktiv)) l.append(QStringLiteral("Kurzbefehle ausführen"));
    if (!e.lies(Einst::agentMacSteuernAktiv))
        l.append(QStringLiteral("Desktop steuern (Apps, Mail senden, klicken)"));
    return l;
}

QString AktionsPipeline::nutzerNachricht(const QString& kontextZeile, const QString& aliase,
                                         const QString& browser, const QString& anweisung,
                                         const QString& kontext) {
    // The optional parts bring their own leading line break, so an empty one leaves no blank line.
    // With no aliases, browser or context the result is just the context line, a line break and
    // "ANWEISUNG: " with the instruction.
    QString n = kontextZeile;
    if (!aliase.isEmpty()) n += u'\n' + aliase;
    if (!browser.isEmpty())
        n += QStringLiteral("\nThe user's default browser is ") + browser +
             QStringLiteral(" — when they say \"my browser\" or \"the browser\", they mean ") +
             browser + QStringLiteral(", NOT another browser (unless they name one).");
    n += u'\n';
    n += kontext.isEmpty() ? QStringLiteral("ANWEISUNG: ") + anweisung
                           : GroqChat::aktionsNutzer(anweisung, kontext);
    return n;
}

// The arguments are taken by value because the coroutine frame outlives the call. `assistent` is a
// bare pointer and valid only while waechter is set.
QCoro::Task<Aktionsausgang> AktionsPipeline::verarbeite(QString befehl,
                                                        std::shared_ptr<Diktatsitzung> s,
                                                        AssistentSession* assistent,
                                                        Bestaetiger frage,
                                                        QPointer<QObject> waechter) const {
    const auto d = d_; // the frame keeps the services even if the pipeline goes
    if (s->abgebrochen) co_return Aktionsausgang::still();
    log().schreibe(QStringLiteral("Aktion-Befehl (") + z(befehl) + QStringLiteral(" Z.)"));
    const Einstellungen e(d->speicher);

    QString anweisung = befehl;
    // The first match in the stored order wins, and its prompt takes the place of the spoken
    // words. Matching and logging keep using befehl; the agent gets anweisung.
    for (const Befehl& b : e.lies(Einst::befehle)) {
        if (!b.passt(befehl)) continue;
        anweisung = b.prompt;
        log().schreibe(QStringLiteral("Eigener Befehl erkannt (") + z(anweisung) +
                       QStringLiteral(" Z.)"));
        break;
    }

    Aktionskontext bezug;
    if (waechter && d->kontext) bezug = co_await d->kontext();
    if (!waechter) co_return Aktionsausgang::still();
    // Fewer than three characters after trimming count as no context: " ab " is dropped, "abc"
    // stays. The whole struct is reset, so the origin goes along with the text. A context that is
    // kept stays untrimmed.
    if (Zeichen::anzahl(bezug.text.trimmed()) < 3) bezug = {};
    const QString kontext = bezug.text;

    Werkzeugumfeld umfeld{d->speicher, anweisung, s, {}, waechter};
    // Needed before the context line and the agent: the box supplies vollmacht, the tools and the
    // yolo flag used below.
    const Werkzeugausstattung::Ergebnis box =
        co_await Werkzeugausstattung::baue(umfeld, kontext, frage, d);
    if (!waechter) co_return Aktionsausgang::still();

    // Must run before nachrichten(), or turns that have expired would still go out with this run.
    assistent->resetWennAbgelaufen(d->jetzt());
    const QString appName = d->appName ? d->appName(s->vordergrundBundle) : QString();
    const QString datum = QLocale::system().toString(d->jetzt().date(), QLocale::LongFormat);
    QString browser;
    if (d->standardBrowser) browser = co_await d->standardBrowser();
    if (!waechter) co_return Aktionsausgang::still();

    const QString zeile =
        AssistentPrompt::kontextZeile(datum, appName, bezug.herkunft, gesperrt(e, box.vollmacht));
    const QString nutzer =
        nutzerNachricht(zeile, PfadAlias::kontext(e.lies(Einst::verzeichnisAliase), d->heim),
                        browser, anweisung, kontext);
    const QString system = AssistentPrompt::system(e.lies(Einst::nutzerName), e.profilFuerAgent());
    // The earlier turns are read here, and `nutzer` itself is stored only after success.
    const QJsonArray nachrichten = assistent->nachrichten(system, nutzer);
    const GroqKonfiguration konfig = GroqKonfiguration::fuer(Aufgabe::aktion, e);
    log().schreibe(QStringLiteral("🤖 Agent-Start [") +
                   (e.lies(Einst::dsgvoModus) ? QStringLiteral("DSGVO") : QStringLiteral("Fast")) +
                   QStringLiteral("/") + konfig.backend + QStringLiteral("/") + konfig.chatModell +
                   QStringLiteral("] auswahl=") + z(kontext) + QStringLiteral("Z app=") + appName +
                   QStringLiteral(" tools=[") + box.kasten.namen().join(u',') +
                   QStringLiteral("] befehl=(") + z(befehl) + QStringLiteral(" Z.)"));
    s->liveBox->aktualisiere(Texte::text(QStringLiteral("agent.denkt")));

    // Weak, so that the agent's log callback does not keep the session alive.
    std::weak_ptr<Diktatsitzung> schwach = s;
    // Every line reaches the log, but only those AgentStatus can turn into a status go on to the
    // display. The update is queued on waechter's thread; Qt drops it if waechter is destroyed
    // first, and a session that has ended is skipped.
    auto protokoll = [schwach, waechter](const QString& zeile) {
        log().schreibe(QStringLiteral("🤖   ") + zeile);
        const auto status = AgentStatus::aus(zeile);
        if (!status || !waechter) return;
        // The agent never waits for the display.
        QMetaObject::invokeMethod(
            waechter.data(),
            [schwach, text = *status] {
                if (auto sitzung = schwach.lock()) sitzung->liveBox->aktualisiere(text);
            },
            Qt::QueuedConnection);
    };
    // A yolo box runs with 40 rounds and a budget of 0, any other with 5 rounds and a budget of 2.
    const Agent agent(d->sender(konfig, s->abbruch.get_token()), box.kasten,
                      box.yolo ? rundenYolo : rundenNormal, box.yolo ? 0 : budgetNormal, protokoll);

    std::optional<Agent::Ergebnis> ergebnis;
    std::exception_ptr fehler;
    // The exception is only kept here and judged after the abort check below, so that a run the
    // user stopped ends silently even if stopping it made the agent throw.
    try {
        ergebnis = co_await agent.fuehreAusMitKanal(nachrichten);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!waechter || s->abgebrochen) co_return Aktionsausgang::still();
    if (fehler) {
        log().schreibe(QStringLiteral("FEHLER: ") + fehlerZeile(fehler));
        co_return Aktionsausgang::fehler(Texte::text(QStringLiteral("fehler.aktion")));
    }
    // An empty answer is treated like a failure: pasting it would wipe the selection, and a window
    // would have nothing to show.
    if (ergebnis->text.isEmpty())
        co_return Aktionsausgang::fehler(Texte::text(QStringLiteral("fehler.aktion")));
    // The channel alone is not enough: without a context there is nothing to replace, and the
    // result goes to the window.
    bool ersetzen = ergebnis->kanal == QLatin1String("ersetze_auswahl") && !kontext.isEmpty();
    // Leaves before the turn is stored, so an unchanged text adds nothing to the conversation. The
    // error outcome serves here only to bring the notice to the user.
    if (ersetzen && WortDiff::istPraktischGleich(ergebnis->text, kontext)) {
        log().schreibe(
            QStringLiteral("🤖 Agent fertig: unverändert → kein Ersetzen, nur Hinweis"));
        co_return Aktionsausgang::fehler(Texte::text(QStringLiteral("aktion.unveraendert")));
    }
    if (ersetzen && bezug.herkunft != Aktionskontext::Herkunft::auswahl) {
        // Pasted at the caret, the new text would stand beside the old: what the context
        // came from must be the selection first.
        bool gewaehlt = false;
        if (d->waehleZumErsetzen) {
            auto wahl = d->waehleZumErsetzen(bezug);
            gewaehlt = co_await wahl;
        }
        if (!waechter || s->abgebrochen) co_return Aktionsausgang::still();
        // Without the service, or when selecting fails, the result is not lost: it is still
        // delivered as finished, only without replacing.
        if (!gewaehlt) {
            log().schreibe(QStringLiteral("🤖 Feldinhalt nicht markiert → Ergebnis im Fenster "
                                          "statt Ersetzen"));
            ersetzen = false;
        }
    }
    log().schreibe(QStringLiteral("🤖 Agent fertig: ") +
                   (ersetzen ? QStringLiteral("ersetzen") : QStringLiteral("fenster")) +
                   QStringLiteral(" (") + z(ergebnis->text) + QStringLiteral(" Z.)"));
    // Reached by successful runs alone, so errors and aborts leave the memory as it was. It stores
    // the full user message, context line included, not just the instruction.
    assistent->ergaenze(nutzer, ergebnis->text, d->jetzt());
    co_return Aktionsausgang::fertig(ergebnis->text, ersetzen);
}
