#pragma once

#include <QString>

#include <functional>
#include <memory>

class RenderUmgebung;
class Speicher;
class TokenSpeicher;
class QWidget;

// The render harness's text check: every widget surface (status panel, login, each step
// of the wizard, the permission window, each page of the settings window, the history,
// achievements, cheat sheet and each section of the manual) built in each of the six
// interface languages at its real size and searched for text cut off by its box,
// characters no font has (Textpruefung) and visible text of another language
// (Sprachpruefung); then built again for each part a user can open (each button marked as
// an Aufklapper, pressed) and searched in that state. Each finding is one line of the report
// "<language> <surface>: <finding>", followed by " (offen: <button> › …)" when only an
// opened part shows it; an empty report means none.
namespace TextpruefungModus {

// Lets a test narrow the run and plant a fault: which surfaces are built (empty: all),
// and a change to each one after each build (every language, every opened state), before
// anything is pressed or checked.
struct Eingriff {
    std::function<bool(const QString& flaeche)> nur;
    std::function<void(const QString& flaeche, QWidget& gebaut)> nachBau;
};

// Writes the report to pfad; true when it could be written and is empty. A report that
// cannot be written fails the run before any surface is built. token: the run's account
// token source (FensterModi::Kontext::token).
bool laufe(const RenderUmgebung& umgebung, std::shared_ptr<Speicher> nutzer,
           std::function<std::shared_ptr<TokenSpeicher>()> token, const QString& pfad,
           const Eingriff& eingriff = {});

} // namespace TextpruefungModus
