#pragma once

#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <memory>

class Kompositor;
class SchwebePanel;
class QWidget;

// The controller pattern of the floating panels: the panel is built once on first use
// and kept; showing it from hidden centres it 40 points above the middle of the primary
// screen and fades it in (0.16 s), a panel still visible keeps its place; hiding fades it
// out (0.28 s) and then takes it off screen. While shown, Escape anywhere (escape()) and,
// where the instance asks for it, a left or right click outside the panel (klick()) hide
// it. A show during a fade-out wins: the older fade's end leaves the newer show alone.
// Without a compositor the fades are instant. Main thread.
class SchwebePanelSteuerung : public QObject {
    Q_OBJECT
public:
    struct Masse {
        QSize fenster; // the hosting view and the panel
        QSize karte;   // the card the view draws, centred in the panel
        bool klickAussen = false;
    };

    SchwebePanelSteuerung(Masse masse, std::shared_ptr<const Kompositor> kompositor,
                          QObject* parent = nullptr);
    ~SchwebePanelSteuerung() override;

    void baueFalls();
    // Does nothing before the panel is built.
    void bringe();
    void zeige();
    void verstecke();

    // The global observations, connected by the owner (key listener, click watcher).
    void escape();
    void klick(QPoint global);

    SchwebePanel* fenster() const { return fenster_.get(); }
    // Whether Escape (and the click) currently hide the panel: between bringe and verstecke.
    bool ueberwacht() const { return ueberwacht_; }
    const Masse& masse() const { return masse_; }

    static constexpr int einblendMs = 160;
    static constexpr int ausblendMs = 280;
    // Where a hidden panel of that size appears on a screen's available area.
    static QPoint mittig(const QRect& verfuegbar, QSize groesse);

protected:
    // The hosted view, built once with the owner's data and weak callbacks.
    virtual std::unique_ptr<QWidget> baueInhalt() = 0;

private:
    void positioniere();
    bool mitKompositor() const;

    Masse masse_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<SchwebePanel> fenster_;
    bool ueberwacht_ = false;
    // Raised by every show and hide: a fade-out orders out only while it is the newest.
    quint64 generation_ = 0;
};
