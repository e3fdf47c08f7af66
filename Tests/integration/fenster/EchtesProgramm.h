#pragma once

#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XvfbSitzung.h"
#include "Vokami/Panels/StatusPanelZiel.h"

#include <QImage>
#include <QJsonValue>
#include <QMap>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class Speicher;

// The real program on a desktop of its own, as a user meets it: Xvfb with openbox and a
// tray host, a private PulseAudio and the loopback backend. Its windows are found on the
// X server, driven with real X input (xdotool over XTEST) and checked where a user sees
// the effect: the settings file, the clipboard, the screen.
//
// Where a control lies inside a window is learnt from a copy of the same view built in
// this process (offscreen) over the same settings: the program itself is never asked.
class EchtesProgramm : public ::testing::Test {
protected:
    using Fenster = X11Test::Fenster;
    // How long a step may take on a loaded two-core machine under the sanitizers.
    // Each wait ends as soon as its event comes.
    static constexpr int frist = 120000;

    EchtesProgramm();
    ~EchtesProgramm() override;
    void SetUp() override;

    // The settings the program starts with, and the ones the copies are built over;
    // tests add theirs before starte(). Interface language German.
    std::shared_ptr<Speicher> vorlage;
    // Variables the program starts with beside the sound server's; tests add theirs before
    // starte().
    QMap<QString, QString> zusatzUmgebung;

    // Writes the settings file from vorlage and starts the program; waits for its icon
    // in the tray.
    void starte();
    // Asks the program to quit and expects a clean exit: a sanitizer finding, a crash in
    // a destructor or a hang all show here.
    void beendeSauber();

    // The first viewable window of the program that `passt` accepts, once its place has
    // settled; an empty one (id 0) after maxMs.
    Fenster warteAufFenster(const std::function<bool(const Fenster&)>& passt, int maxMs = frist);
    // Until no viewable window of the program is `passt`.
    bool warteBisWeg(const std::function<bool(const Fenster&)>& passt, int maxMs = frist);
    QList<Fenster> fenster() const;

    // The program's icon in the tray.
    Fenster trayIcon();
    // Clicks the tray icon and waits for the status panel.
    Fenster oeffneStatusPanel();
    // Clicks a target of the open status panel; where it lies follows from the history
    // and statistics in vorlage, as the panel's own layout has it.
    void klickeImStatusPanel(const Fenster& panel, StatusPanelZiel ziel);
    QRectF imStatusPanel(StatusPanelZiel ziel) const;

    // Moves the pointer to `ort` (window coordinates) and clicks there, after checking that
    // the window takes input at that point.
    void klicke(const Fenster& f, QPointF ort, int knopf = 1);
    // Clicks the middle of `teil`, a control in the copy `kopie` of the window `f`.
    void klicke(const Fenster& f, const QWidget* kopie, const QWidget* teil);
    // The same for a control kept at the window's bottom edge, in a window whose height
    // follows content the copy may lack (what a probe of this desktop found).
    void klickeUnten(const Fenster& f, const QWidget* kopie, const QWidget* teil);

    // The window where it is now: the program or the window manager may still move or
    // resize it after it was found, and a slow machine shows that late.
    static Fenster heute(const Fenster& f);

    // The whole window's input shape covers it.
    static void pruefeEingabe(const Fenster& f);

    // The window (or a part, in window coordinates) as the screen shows it now.
    static QImage bild(const Fenster& f, const QRect& teil = {});
    // Lines of light text in a picture of text on a dark panel: runs of rows that hold a
    // pixel lighter than `hell`.
    static int textZeilen(const QImage& bild, int hell = 150);
    // Until the part shows something other than `vorher`, and then holds still.
    static bool warteAufAnderesBild(const Fenster& f, const QRect& teil, const QImage& vorher,
                                    int maxMs = frist);
    // Until the part shows the same picture for `ruheMs` (entrances and fades are over).
    static QImage warteAufRuhe(const Fenster& f, const QRect& teil = {}, int maxMs = 10000,
                               int ruheMs = 60);

    // A value of the settings file as the program last wrote it (the inner value of its
    // typed entry), undefined when absent.
    QJsonValue einstellung(const QString& schluessel) const;
    bool warteAufEinstellung(const QString& schluessel, const QJsonValue& wert,
                             int maxMs = frist) const;
    // The settings file read back by the program's own store, for typed values.
    std::shared_ptr<Speicher> gespeichert() const;

    // Builds a copy of a window for its layout: shown offscreen at the program window's size.
    static void richteKopieEin(QWidget& kopie, const Fenster& f);

    // The program's window kinds, told apart by their size and kind.
    static bool istTrayIcon(const Fenster& f);
    static bool istStatusPanel(const Fenster& f);
    static bool istEinstellungen(const Fenster& f);

    QString logText() const { return vokami.logText(); }

    XvfbSitzung x;
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};
};
