#pragma once

#include "Plattform/Unix/Programmlauf.h"
#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class Barrierefreiheit;
class Einfueger;
class Frontanwendung;
class Zwischenablage;

// The agent's tools that reach other programs on this desktop: the shell, one D-Bus
// method call on the session bus and its introspection, starting applications from their
// desktop entries and closing their windows, the clipboard, and operating the focused
// window through the accessibility tree. Every program runs directly (never through a
// shell unless the shell tool itself), as a process group that ends at the time-out.
// Success and failure come from the exit status. Only the shell keeps what a command
// starts in the background running after it returns (in a session of its own, its later
// output dropped). The services referred to outlive the tools (the program owns them for
// its whole run). Main thread.
namespace SystemWerkzeuge {

// Runs a program off the main thread (Programmlauf) and awaits it.
QCoro::Task<Programmergebnis>
laufe(QString programm, QStringList argumente, int fristMs, QByteArray eingabe = {},
      Programmlauf::Zurueckgelassenes rest = Programmlauf::Zurueckgelassenes::beenden);
// The output as text: UTF-8 (empty when it is not), white space and line breaks trimmed.
QString ausgabeText(const QByteArray& ausgabe);
// The output for the model, with "__FEHLER__" for a start failure or a silent non-zero
// exit ("__FEHLER__Exit 3").
QString prozessAusgabe(const Programmergebnis& e);

Werkzeug shellAusfuehren(Bestaetiger bestaetige);
Werkzeug skriptAusfuehren(Bestaetiger bestaetige);
Werkzeug appWoerterbuch();
Werkzeug appOeffnen();
Werkzeug appBeenden(Bestaetiger bestaetige, Frontanwendung& front);
Werkzeug zwischenablageLesen(Zwischenablage& ablage);
Werkzeug zwischenablageSchreiben(Zwischenablage& ablage);
Werkzeug uiLesen(Barrierefreiheit& ax, Frontanwendung& front);
Werkzeug uiKlicken(Bestaetiger bestaetige, Barrierefreiheit& ax, Frontanwendung& front);
Werkzeug uiTippen(Bestaetiger bestaetige, Einfueger& einfueger);

// The arguments of "skript_ausfuehren" checked: the gdbus call arguments after
// "call --session", or the reason for the model why they are refused.
struct DbusAufruf {
    QStringList argumente;
    QString fehler;
};
DbusAufruf dbusAufruf(const QString& text);

} // namespace SystemWerkzeuge
