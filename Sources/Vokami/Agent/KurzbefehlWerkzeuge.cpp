/*
 * Lets the model list and start the programs the user has placed in one folder. kurzbefehle()
 * reads that folder afresh each time and serves both tools, so a name can be run exactly when the
 * listing would include it at that moment. A run goes from the name check through the user's
 * consent to SystemWerkzeuge::laufe(), and its output is shortened before it reaches the model.
 */
#include "Vokami/Agent/KurzbefehlWerkzeuge.h"

#include "Vokami/Agent/SystemWerkzeuge.h"
#include "Vokami/Agent/Werkzeugbau.h"
#include "VokamiCore/Agent/Werkzeuge.h"
#include "VokamiCore/Grundlagen/Leerraum.h"
#include "VokamiCore/Grundlagen/Zeichen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace KurzbefehlWerkzeuge {
namespace {

// The timeout message further down says "60 s" in plain text, so the two must be changed together.
constexpr int kurzbefehlFristMs = 60'000;
constexpr qsizetype kurzbefehlZeichen = 4000;

using Werkzeugbau::baue;
using Werkzeugbau::text;
using Werkzeugbau::zitat;

// The shortcuts: executable files of the folder, by name, hidden ones left out.
QStringList kurzbefehle() {
    // A folder that does not exist yields no entries, so the callers see an empty list instead of
    // an error.
    QStringList namen;
    const QFileInfoList eintraege =
        QDir(kurzbefehlOrdner())
            .entryInfoList(QDir::Files | QDir::Executable | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& i : eintraege)
        if (i.isFile() && i.isExecutable() && !i.fileName().startsWith(u'.')) namen << i.fileName();
    return namen;
}

QString gekuerzt(const QByteArray& ausgabe) {
    // Decodes first and cuts afterwards, so the limit applies to text and not to raw bytes.
    return Zeichen::erste(SystemWerkzeuge::ausgabeText(ausgabe), kurzbefehlZeichen);
}

QCoro::Task<Werkzeugausgabe> kurzbefehlAus(Bestaetiger bestaetige, QJsonObject a) {
    const QString name = Leerraum::ohneRandBlanks(text(a, "name").value_or(QString()));
    if (name.isEmpty()) co_return Werkzeugausgabe::fehler(QStringLiteral("Kein Shortcut-Name."));
    // Only a listed name: never a path the model makes up.
    if (!kurzbefehle().contains(name))
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Shortcut ") + zitat(name) +
            QStringLiteral(" nicht gefunden. Nutze shortcuts_liste für "
                           "die Namen."));
    // Asked only once the name is known to exist, so the user never sees a question about a
    // shortcut that was not found.
    auto frage = bestaetige(
        Bestaetigungsfrage(Texte::text(QStringLiteral("bestaetigung.frage.shortcut")).arg(name)));
    const bool ja = co_await std::move(frage);
    if (!ja)
        co_return Werkzeugausgabe::ok(
            QStringLiteral("Vom Nutzer abgebrochen — Shortcut nicht ausgeführt."));
    // The name was matched against the listing, so it is a plain file name and joining it stays
    // inside the folder. The argument list is empty; the model's input reaches the program only as
    // UTF-8 on standard input.
    auto lauf = SystemWerkzeuge::laufe(kurzbefehlOrdner() + u'/' + name, {}, kurzbefehlFristMs,
                                       text(a, "eingabe").value_or(QString()).toUtf8());
    const Programmergebnis e = co_await std::move(lauf);
    const QString aus = gekuerzt(e.ausgabe);
    // The colon belongs to the output: with none, the messages below end without a dangling ": ".
    const QString anhang = aus.isEmpty() ? QString() : QStringLiteral(": ") + aus;
    // The order matters: an exit status means something only for a program that started and ended
    // by itself, so those two cases are ruled out first.
    if (!e.gestartet)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Shortcut ") + zitat(name) +
                                          QStringLiteral(" nicht startbar: ") + e.startfehler);
    if (e.zeitueberschritten)
        co_return Werkzeugausgabe::fehler(QStringLiteral("Shortcut ") + zitat(name) +
                                          QStringLiteral(" nach 60 s abgebrochen") + anhang);
    if (e.status != 0)
        co_return Werkzeugausgabe::fehler(
            QStringLiteral("Shortcut ") + zitat(name) +
            QStringLiteral(" fehlgeschlagen (Exit %1)").arg(e.status) + anhang);
    // A silent success still needs a sentence, or the model would get an empty result.
    if (aus.isEmpty())
        co_return Werkzeugausgabe::ok(QStringLiteral("Shortcut ") + zitat(name) +
                                      QStringLiteral(" ausgeführt."));
    co_return Werkzeugausgabe::ok(aus);
}

} // namespace

Werkzeug shortcutsListe() {
    return baue(Werkzeuge::shortcutsListeSpec(), [](QJsonObject) -> QCoro::Task<Werkzeugausgabe> {
        const QStringList namen = kurzbefehle();
        // Having nothing to list is reported as an error, unlike a user's refusal in
        // kurzbefehlAus().
        if (namen.isEmpty())
            co_return Werkzeugausgabe::fehler(QStringLiteral("Keine Shortcuts gefunden."));
        co_return Werkzeugausgabe::ok(Zeichen::erste(namen.join(u'\n'), kurzbefehlZeichen));
    });
}

// Only the consent callback is kept; folder and names are looked up at each run.
Werkzeug shortcutAusfuehren(Bestaetiger bestaetige) {
    return baue(Werkzeuge::shortcutSpec(),
                [bestaetige](QJsonObject a) { return kurzbefehlAus(bestaetige, std::move(a)); });
}

QString kurzbefehlOrdner() {
    // GenericDataLocation is the data folder shared by applications, so no application name is
    // added and the fixed suffix is the whole rest of the path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vokami/kurzbefehle");
}

} // namespace KurzbefehlWerkzeuge
