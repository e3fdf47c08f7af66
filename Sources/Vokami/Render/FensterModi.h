#pragma once

#include <QColor>
#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class Konto;
class QObject;
class QPainter;
class QWidget;
class RenderUmgebung;
class Speicher;
class StatistikSpeicher;
class TokenSpeicher;
enum class RenderArt;

// The render modes of the widget surfaces (status panel, login view, and the windows
// hooked in through the table in FensterModi.cpp): built over demo data, laid out off
// screen and rendered into a canvas, written and logged.
namespace FensterModi {

// What a surface's builder gets. Stores and accounts it makes are children of `halter`,
// which lives until the picture is written.
struct Kontext {
    const RenderUmgebung& umgebung;
    QString sprache;                  // the run's interface language
    std::shared_ptr<Speicher> nutzer; // the user's settings: read, never written
    QColor akzent;                    // the harness accent, sRGB (0.49, 0.84, 1.0)
    QObject* halter;
    // The run's one view of the stored account token: the keyring is asked at the first
    // call only, so a run without one reports that once, not once per surface.
    std::function<std::shared_ptr<TokenSpeicher>()> token;
};

// A token source that reads the keyring once, at its first call, and then hands out the
// same store.
std::function<std::shared_ptr<TokenSpeicher>()> einmaligerToken();

// The fixed clock of the demo data: 2025-01-01 12:00 UTC.
QDateTime demoUhr();

// Writes the demo statistics into the suite "stats.render.demo" and returns a store over
// it that only shows.
std::unique_ptr<StatistikSpeicher> demoStat(QObject* halter);

// The panel mode's demo history: the suite "panel.render.demo" emptied and filled with the
// two dictations in the run's language (English only for exactly "en").
std::shared_ptr<Speicher> panelVerlauf(const QString& sprache);

// The history window's demo history: the suite "glasverlauf.render.demo" emptied and filled
// with the three actions in the run's language.
std::shared_ptr<Speicher> glasverlaufVerlauf(const QString& sprache);

// A new account object as the program would make it, a child of halter: signed in when the
// token source holds a token (no source: signed out, the keyring untouched).
Konto* demoKonto(QObject* halter, const std::function<std::shared_ptr<TokenSpeicher>()>& token);

// The widget of a widget surface as its mode builds it, not yet shown; null for surfaces
// drawn by a painter alone.
std::unique_ptr<QWidget> baue(RenderArt art, const Kontext& kontext);

// Whether a widget surface is hooked in for the mode, and its render.
bool gibt(RenderArt art);
bool rendere(RenderArt art, const Kontext& kontext, const QString& nach);

} // namespace FensterModi
