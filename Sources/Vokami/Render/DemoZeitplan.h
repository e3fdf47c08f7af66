#pragma once

#include <QList>
#include <QString>

#include <optional>

// The demo film's timing as pure functions of the frame, the frame total and the script:
// which scene a frame shows, how far into it, how opaque, and what each scene has
// revealed by then. Everything in double precision, nothing clamped unless said.
namespace DemoZeitplan {

struct Stelle {
    int szene;    // 0 intro, 1 dictation, 2 agent, 3 servers, 4 settings
    double lokal; // 0 ≤ l < 1 within the scene
};

// The scene of film progress frame / total, or nullopt when none shows (progress not a
// number, below the first boundary or at or past the last). Needs six boundaries.
std::optional<Stelle> stelle(qint64 frame, qint64 total, const QList<double>& grenzen);

double smoothstep(double a, double b, double x);
// A scene's opacity: fades in over its first tenth, eases out over its last.
double deckkraft(double lokal);

// Dictation: the number of words shown, and whether the speaker is done (l > 0.66).
qsizetype gezeigteWoerter(double lokal, qsizetype anzahl);
bool fertig(double lokal);
double satzDeckkraft(double lokal);
double plakatDeckkraft(double lokal);

// Agent: steps ticked off, the typed share of the answer and whether the orb still glows.
qsizetype gezeigteSchritte(double lokal, qsizetype anzahl);
double antwortAnteil(double lokal);
// The typed beginning of the answer in whole user-perceived characters.
QString getippt(const QString& antwort, double lokal);
qsizetype zeichenZahl(const QString& text); // grapheme clusters
QString zeichenAnfang(const QString& text, qsizetype zeichen);
bool glueht(double lokal);

// Servers: connected once l > 0.5; the tool row's opacity.
bool verbunden(double lokal);
double werkzeugDeckkraft(double lokal);

} // namespace DemoZeitplan
