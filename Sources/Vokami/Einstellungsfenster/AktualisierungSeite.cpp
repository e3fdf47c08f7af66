/*
 * Lays out a card with the version, the check's status, a button and a reason line, all driven by
 * the context's actions object. Whether updates are off is read once while building and settles
 * the footer, the button and the reason for the page's lifetime. The status stays live: a signal
 * makes the page read the current text key again.
 */
#include "Vokami/Einstellungsfenster/AktualisierungSeite.h"

#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using SeitenText::t;

} // namespace

AktualisierungSeite::AktualisierungSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    const SeitenAktionen& aktionen = kontext.aktionen();
    const auto aus = aktionen.updateAus();
    // The regular check is promised only where it runs; the reason below says why not.
    auto* karte = new Karte(t("update.titel"),
                            aus ? std::nullopt : std::optional<QString>(t("update.fuss")), this);
    QString versionText = aktionen.version();
    // An empty version would leave the label with its caption alone, so 0 stands in.
    if (versionText.isEmpty()) versionText = QStringLiteral("0");
    version_ = new QLabel(t("update.version") + u' ' + versionText);
    version_->setTextFormat(Qt::PlainText);
    version_->setFont(Schrift::system(13, Schrift::Gewicht::mittel));
    version_->setStyleSheet(
        QStringLiteral("color: %1;").arg(Stil::css(QColor::fromRgbF(0.85, 0.85, 0.85))));
    status_ = new QLabel;
    status_->setTextFormat(Qt::PlainText);
    status_->setFont(Schrift::system(11));
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    suchen_ = new QPushButton(t("update.suchen"));
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(version_);
    reihe->addStretch(1);
    reihe->addWidget(status_);
    reihe->addWidget(suchen_);
    karte->fuegeHinzu(reihe);

    grund_ = new QLabel;
    grund_->setTextFormat(Qt::PlainText);
    grund_->setWordWrap(true);
    grund_->setFont(Schrift::system(11));
    grund_->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    karte->fuegeHinzu(grund_);
    if (aus) {
        grund_->setText(Texte::text(UpdateAusText::textKey(*aus)));
        suchen_->setEnabled(false);
    } else {
        grund_->hide();
    }
    spalte->addWidget(karte);

    // The connections end with this page, but the context could go first; the guarded pointer then
    // turns null and both lambdas do nothing.
    QPointer<SeitenKontext> v(&kontext);
    connect(suchen_, &QPushButton::clicked, this, [v] {
        if (v) v->aktionen().sucheUpdates();
    });
    // The status arrives as a text key. An empty key means there is nothing to report, and the
    // label is hidden rather than looked up.
    const auto zeige = [this, v] {
        if (!v) return;
        const QString& key = v->aktionen().updateStatus();
        status_->setText(key.isEmpty() ? QString() : Texte::text(key));
        status_->setVisible(!key.isEmpty());
    };
    // The signal tells of later changes only, so a status set before the page opened has to be
    // read here.
    zeige();
    connect(&kontext.aktionen(), &SeitenAktionen::updateStatusGeaendert, this, zeige);
}
