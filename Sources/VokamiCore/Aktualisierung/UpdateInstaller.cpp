/*
 * Waits for the running work to end, switches to the staged version and starts the new program.
 * The coroutine owns the staging object and the version text, so both survive the pauses between
 * polls. The installer itself may be deleted during a pause, in which case nothing is switched.
 */
#include "VokamiCore/Aktualisierung/UpdateInstaller.h"

#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Netz/NetzWarten.h"

#include <QPointer>

UpdateInstaller::UpdateInstaller(Planer& planer, std::function<bool()> beschaeftigt,
                                 std::function<void(const QString&)> neustart, QObject* parent)
    : QObject(parent)
    , planer_(planer)
    , beschaeftigt_(std::move(beschaeftigt))
    , neustart_(std::move(neustart)) {}

QCoro::Task<bool> UpdateInstaller::installiere(std::unique_ptr<Bereitstellung> ziel,
                                               QString version) {
    QPointer self(this);
    bool gewartet = false;
    while (beschaeftigt_ && beschaeftigt_()) {
        if (!gewartet) log().schreibe(QStringLiteral("Update wartet auf das Ende des Diktats"));
        gewartet = true;
        // After this pause the object may be gone, so self is checked before beschaeftigt_ or
        // planer_ is touched again.
        co_await NetzWarten::pause(planer_, pruefAbstandMs, {});
        if (!self) co_return false;
    }
    // Nothing suspends between the last busy check and this call, so no other main-thread event
    // can start work in between.
    const QString fehler = ziel->schalteUm(version);
    if (!fehler.isEmpty()) {
        log().schreibe(QStringLiteral("FEHLER: Update-Installation fehlgeschlagen: ") + fehler);
        co_return false;
    }
    log().schreibe(QStringLiteral("Update installiert: ") + version +
                   QStringLiteral(" → starte neu"));
    if (neustart_) neustart_(ziel->programm());
    co_return true;
}
