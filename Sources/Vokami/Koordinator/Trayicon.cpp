#include "Vokami/Koordinator/Trayicon.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Texte/Texte.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

QIcon symbol() {
    QPixmap bild(64, 64);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4F, 0xB4, 0xFF));
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setBrush(Qt::white);
    // A small microphone: capsule and stand.
    p.drawRoundedRect(QRectF(25, 14, 14, 24), 7, 7);
    p.drawRect(QRectF(30.5, 40, 3, 8));
    p.drawRect(QRectF(24, 47, 16, 3));
    return QIcon(bild);
}

} // namespace

Trayicon::Trayicon(QObject* parent)
    : QObject(parent)
    , menue_(std::make_unique<QMenu>())
    , icon_(std::make_unique<QSystemTrayIcon>()) {
    QAction* beenden = menue_->addAction(Texte::text(QStringLiteral("tray.beenden")));
    connect(beenden, &QAction::triggered, this, &Trayicon::beendenGewaehlt);
    icon_->setIcon(symbol());
    icon_->setToolTip(Texte::text(QStringLiteral("tray.tooltip")));
    icon_->setContextMenu(menue_.get());
}

Trayicon::~Trayicon() = default;

void Trayicon::zeige() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        log().schreibe(QStringLiteral("Kein Infobereich verfügbar — Vokami läuft ohne Symbol"));
    icon_->show();
}

bool Trayicon::sichtbar() const {
    return icon_->isVisible();
}
