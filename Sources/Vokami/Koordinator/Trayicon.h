#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class StatusPanelView;

// The tray icon: a click opens the status panel as a frameless popup at the icon (at the
// pointer where the tray tells no place), a second click closes it; each opening builds a
// new panel showing the state of that moment. Its context menu offers the panel's
// actions that the program has wired. Main thread.
class Trayicon : public QObject {
    Q_OBJECT
public:
    explicit Trayicon(QObject* parent = nullptr);
    ~Trayicon() override;

    // Makes the panel for one opening; without it a click does nothing.
    std::function<std::unique_ptr<StatusPanelView>()> baueStatusPanel;
    // Context-menu actions; an entry shows only when its action is set.
    std::function<void()> aufVerlauf;
    std::function<void()> aufErfolge;
    std::function<void()> aufCheat;
    std::function<void()> aufEinstellungen;
    std::function<void()> aufHandbuch;
    std::function<void()> aufEinrichtung;

    // Shows the icon when the desktop has a tray (logged otherwise).
    void zeige();
    bool sichtbar() const;
    // The icon's place on the screen; empty where the tray tells none.
    QRect geometrie() const;
    // Draws the icon for the mode: the green logo in the data-protection mode.
    void aktualisiereMenuIcon(bool dsgvo);
    QIcon icon() const;

    void togglePanel();
    // Opens a new panel (closing an open one first).
    void oeffnePanel();
    void schliessePanel();
    StatusPanelView* panel() const;

    // Where a panel of that size opens: centred under an icon in the upper half of the
    // screen, above one in the lower half, at the pointer without an icon place; always
    // inside the screen's free area.
    static QPoint panelPosition(const QRect& symbol, QSize panel, const QRect& bildschirm,
                                QPoint zeiger);

signals:
    void beendenGewaehlt();

private:
    void baueMenue();

    std::unique_ptr<QMenu> menue_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QPointer<StatusPanelView> panel_;
    QElapsedTimer seitSchliessen_;
};
