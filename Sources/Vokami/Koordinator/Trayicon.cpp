/*
 * Ties a tray icon to a context menu and a popup panel that deletes itself. The menu is filled
 * from the public callbacks each time it is about to show; a plain click goes through togglePanel,
 * which closes a visible panel or has oeffnePanel build and place a new one. panel_ only observes
 * the panel, and its destruction starts seitSchliessen_, the timer that togglePanel uses to ignore
 * the click that closed it.
 */
#include "Vokami/Koordinator/Trayicon.h"

#include "Vokami/Panels/Logo.h"
#include "Vokami/Panels/Piktogramme.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Texte/Texte.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

namespace {

// A click on the tray icon that closed the open popup arrives just after it closed: it
// must not open a new panel at once.
constexpr qint64 schliessKlickMs = 300;

QIcon ersatzSymbol() {
    QPixmap bild(36, 36);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    Piktogramme::male(p, QStringLiteral("mic.circle.fill"), QRectF(0, 0, 36, 36),
                      QGuiApplication::palette().color(QPalette::WindowText));
    // Painting has to end before the pixmap is handed on to the icon.
    p.end();
    return QIcon(bild);
}

} // namespace

Trayicon::Trayicon(QObject* parent)
    : QObject(parent)
    , menue_(std::make_unique<QMenu>())
    , icon_(std::make_unique<QSystemTrayIcon>()) {
    connect(menue_.get(), &QMenu::aboutToShow, this, &Trayicon::baueMenue);
    // The callbacks are still unset here, so this first build holds just the quit entry;
    // aboutToShow adds the others once they are wired.
    baueMenue();
    icon_->setToolTip(Texte::text(QStringLiteral("tray.tooltip")));
    icon_->setContextMenu(menue_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason grund) {
                if (grund == QSystemTrayIcon::Trigger) togglePanel();
            });
}

Trayicon::~Trayicon() {
    // Deleting emits destroyed, whose handler writes seitSchliessen_, so this must happen while
    // the members still exist. The pointer is null if the panel is already gone.
    delete panel_.data();
}

void Trayicon::baueMenue() {
    menue_->clear();
    const auto eintrag = [this](const std::function<void()>& aktion, const QString& text) {
        if (!aktion) return;
        QAction* a = menue_->addAction(text);
        // The action is copied into the entry; a callback replaced later takes effect at the next
        // rebuild.
        connect(a, &QAction::triggered, this, [aktion] { aktion(); });
    };
    eintrag(aufVerlauf, Texte::text(QStringLiteral("hover.verlauf")));
    eintrag(aufErfolge, Texte::text(QStringLiteral("hover.erfolge")));
    eintrag(aufCheat, Texte::text(QStringLiteral("hover.cheat")));
    eintrag(aufEinstellungen, Texte::text(QStringLiteral("hover.einstellungen")));
    eintrag(aufHandbuch, Texte::text(QStringLiteral("hover.handbuch")));
    eintrag(aufEinrichtung, Texte::text(QStringLiteral("hover.einrichtung")));
    if (!menue_->isEmpty()) menue_->addSeparator();
    QAction* beenden = menue_->addAction(Texte::text(QStringLiteral("tray.beenden")));
    connect(beenden, &QAction::triggered, this, &Trayicon::beendenGewaehlt);
}

void Trayicon::zeige() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        log().schreibe(QStringLiteral("Kein Infobereich verfügbar — Vokami läuft ohne Symbol"));
    // Called even without a tray, since Qt adds the icon by itself when one appears later.
    icon_->show();
}

bool Trayicon::sichtbar() const {
    return icon_->isVisible();
}

QRect Trayicon::geometrie() const {
    return icon_->geometry();
}

QIcon Trayicon::icon() const {
    return icon_->icon();
}

void Trayicon::aktualisiereMenuIcon(bool dsgvo) {
    // Linux trays do not tint template images: the theme's text colour stands in.
    const auto bild =
        Logo::menueLeisteIcon(18, dsgvo, QGuiApplication::palette().color(QPalette::WindowText));
    icon_->setIcon(bild ? QIcon(QPixmap::fromImage(*bild)) : ersatzSymbol());
}

void Trayicon::togglePanel() {
    // A closed panel is deleted through the event loop, so panel_ can still be set while the panel
    // is hidden.
    if (panel_ && panel_->isVisible()) {
        schliessePanel();
        return;
    }
    // The timer is invalid until a first panel has gone. A click 120 ms after that is dropped, one
    // at 300 ms opens.
    if (seitSchliessen_.isValid() && seitSchliessen_.elapsed() < schliessKlickMs) return;
    oeffnePanel();
}

void Trayicon::oeffnePanel() {
    schliessePanel();
    if (!baueStatusPanel) return;
    std::unique_ptr<StatusPanelView> neu = baueStatusPanel();
    if (!neu) return;
    // From here WA_DeleteOnClose owns the panel.
    StatusPanelView* p = neu.release();
    p->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->setAttribute(Qt::WA_TranslucentBackground, !p->bild().solide);
    p->resize(p->sizeHint());
    connect(p, &QObject::destroyed, this, [this] { seitSchliessen_.start(); });
    const QScreen* schirm = QGuiApplication::screenAt(QCursor::pos());
    // screenAt finds nothing when the pointer lies outside every screen.
    if (!schirm) schirm = QGuiApplication::primaryScreen();
    const QRect frei = schirm ? schirm->availableGeometry() : QRect(0, 0, 1280, 800);
    p->move(panelPosition(icon_->geometry(), p->size(), frei, QCursor::pos()));
    panel_ = p;
    p->show();
    p->raise();
    p->activateWindow();
}

StatusPanelView* Trayicon::panel() const {
    return panel_;
}

void Trayicon::schliessePanel() {
    if (panel_) panel_->close();
}

QPoint Trayicon::panelPosition(const QRect& symbol, QSize panel, const QRect& bildschirm,
                               QPoint zeiger) {
    QPoint ort;
    if (symbol.isValid() && !symbol.isEmpty()) {
        const int x = symbol.center().x() - panel.width() / 2;
        const bool oben = symbol.center().y() < bildschirm.center().y();
        ort = QPoint(x, oben ? symbol.bottom() + 1 : symbol.top() - panel.height());
    } else {
        const bool oben = zeiger.y() < bildschirm.center().y();
        ort =
            QPoint(zeiger.x() - panel.width() / 2, oben ? zeiger.y() : zeiger.y() - panel.height());
    }
    // right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting at 0, a
    // panel of 300 gets maxX 1620, so a wish for x = 1741 becomes 1620. The outer max keeps the
    // upper bound from dropping below the lower one, which std::clamp requires; a panel larger
    // than the area starts at its left or top edge.
    const int maxX = std::max(bildschirm.left(), bildschirm.right() + 1 - panel.width());
    const int maxY = std::max(bildschirm.top(), bildschirm.bottom() + 1 - panel.height());
    return {std::clamp(ort.x(), bildschirm.left(), maxX),
            std::clamp(ort.y(), bildschirm.top(), maxY)};
}
