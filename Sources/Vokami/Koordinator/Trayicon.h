#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The tray icon and its context menu. The status panel replaces the menu's role later;
// until then the menu holds the actions that exist.
class Trayicon : public QObject {
    Q_OBJECT
public:
    explicit Trayicon(QObject* parent = nullptr);
    ~Trayicon() override;

    // Shows the icon when the desktop has a tray (logged otherwise).
    void zeige();
    bool sichtbar() const;

signals:
    void beendenGewaehlt();

private:
    std::unique_ptr<QMenu> menue_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};
