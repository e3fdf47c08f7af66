#pragma once

#include "Vokami/Panels/StatusPanelBild.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Speicher;
class StatistikSpeicher;
class VerlaufStore;

// The status panel that opens from the tray icon: state, mode and look switches, the two
// hotkeys, statistics and the newest results, and seven buttons that open the windows or
// quit. Made anew at every opening: zustand and the hotkey names keep the values it was
// made with; the history, the statistics and whether the settings could be saved (a line
// under the head when not) it follows while open. The switches write their settings
// themselves; every other action leaves through the callbacks below, which do nothing
// until the host sets them. Main thread.
class StatusPanelView : public QWidget {
    Q_OBJECT
public:
    StatusPanelView(VerlaufStore& verlauf, StatistikSpeicher& statistik, AppZustand zustand,
                    QString diktatKuerzel, QString aktionKuerzel,
                    std::shared_ptr<Speicher> speicher, QWidget* parent = nullptr);
    ~StatusPanelView() override;

    std::function<void()> aufVerlauf = [] {};
    std::function<void()> aufErfolge = [] {};
    std::function<void()> aufCheat = [] {};
    std::function<void()> aufEinstellungen = [] {};
    std::function<void()> aufEinrichtung = [] {};
    std::function<void()> aufHandbuch = [] {};
    std::function<void(bool)> aufModus = [](bool) {};
    std::function<void()> aufBeenden = [] {};
    std::function<void(const QString&)> aufKopieren = [](const QString&) {};

    const StatusPanelBild& bild() const { return bild_; }
    // Draw the background opaque (no compositor to blend it).
    void setzeSolide(bool solide);
    // Where a target lies now (empty when the panel does not show it).
    QRectF rechteck(StatusPanelZiel ziel) const;
    // What a click on the target does.
    void tippe(StatusPanelZiel ziel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;

private:
    void setzeModus(bool neu);
    void setzeGlas(bool neu);
    void folgeStores();
    void setzeHover(std::optional<StatusPanelZiel> ziel);
    std::optional<StatusPanelZiel> zielBei(QPointF punkt) const;

    QPointer<VerlaufStore> verlauf_;
    QPointer<StatistikSpeicher> statistik_;
    std::shared_ptr<Speicher> speicher_;
    StatusPanelBild bild_;
    std::optional<StatusPanelZiel> hover_;
    QTimer takt_; // redraws while a hover move runs
};
