/*
 * Wraps the login view in a fixed-size glass window and closes it when the view reports that it is
 * done. The glass setting is read once, at construction, and handed to the view.
 */
#include "Vokami/Konto/LoginFenster.h"

#include "Vokami/Konto/LoginView.h"
#include "Vokami/Overlays/Glas/GlasFenster.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

LoginFenster::LoginFenster(Konto& konto, const Einstellungen& einstellungen,
                           const Kompositor& kompositor, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("vokami"));
    GlasFenster::anwenden(this, einstellungen, kompositor);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The window takes the view's size and cannot be resized.
    spalte->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new LoginView(konto, einstellungen.lies(Einst::glasEffektAktiv), this);
    spalte->addWidget(view_);
    view_->fertig = [this] { close(); };
}

void LoginFenster::zeige() {
    // The size has to be settled first, since the centring below is worked out from it.
    adjustSize();
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        // The frame rectangle includes the title bar, and move() places the frame's corner, so the
        // whole window ends up centred.
        QRect r = frameGeometry();
        r.moveCenter(schirm->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
}
