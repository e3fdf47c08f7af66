/*
 * Connects the coordinator's display calls to the HUD, the live display, the diff panel and the
 * sound player. The HUD and the diff are built once and share the compositor, while a live display
 * is built anew on request. The area of the HUD's achievement is passed to the diff from both
 * sides, so the two stay clear of each other whichever appears first.
 */
#include "Vokami/Koordinator/QtAnzeigen.h"

#include "Vokami/Overlays/Diff/DiffBoxController.h"
#include "Vokami/Overlays/HUD/HUDController.h"
#include "Vokami/Overlays/HUD/HUDModel.h"
#include "Vokami/Overlays/Live/LiveAnzeigeFabrik.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QFile>

// The HUD controller takes a reference to the model, so model_ has to stay declared before hud_:
// it is then built first and destroyed last.
QtAnzeigen::QtAnzeigen(std::shared_ptr<Speicher> speicher, Planer& planer,
                       std::shared_ptr<const Kompositor> kompositor,
                       std::unique_ptr<Klangspieler> klaenge)
    : speicher_(std::move(speicher))
    , kompositor_(kompositor)
    , model_(std::make_unique<HUDModel>())
    , hud_(std::make_unique<HUDController>(*model_, kompositor))
    , diff_(std::make_unique<DiffBoxController>(planer, kompositor))
    , klaenge_(std::move(klaenge)) {}

QtAnzeigen::~QtAnzeigen() = default;

QStringList QtAnzeigen::klangNamen() {
    return {QStringLiteral("bloom"), QStringLiteral("Tink"), QStringLiteral("Pop"),
            QStringLiteral("Glass"), QStringLiteral("Ping"), QStringLiteral("Bottle")};
}

HUDModel& QtAnzeigen::hud() {
    return *model_;
}

void QtAnzeigen::zeigeHUD() {
    // Asked for only after zeige, so that the area belongs to what is now on screen.
    hud_->zeige();
    // An achievement shown while the diff is up: the diff's words stay readable.
    diff_->halteFrei(hud_->erfolgsFlaeche());
}

void QtAnzeigen::versteckeHUD() {
    hud_->verstecke();
}

std::shared_ptr<LiveAnzeige> QtAnzeigen::baueLiveAnzeige(const QString& stil) {
    return LiveAnzeigeFabrik::baue(stil, Einstellungen(speicher_), kompositor_);
}

void QtAnzeigen::zeigeDiff(const QList<WortDiff::Segment>& segmente, double dauer) {
    diff_->zeige(segmente, dauer, hud_->erfolgsFlaeche());
}

void QtAnzeigen::schliesseDiff() {
    diff_->schliesse();
}

void QtAnzeigen::spiele(const QString& name) {
    // Without a player, sounds are skipped silently.
    if (!klaenge_) return;
    const QString pfad = QStringLiteral(":/klaenge/") + name + QStringLiteral(".wav");
    // "Pop" looks for ":/klaenge/Pop.wav"; if that is missing, the player gets an empty path and
    // has just the name to go by.
    klaenge_->spiele(name, QFile::exists(pfad) ? pfad : QString());
}
