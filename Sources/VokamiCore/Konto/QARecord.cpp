#include "VokamiCore/Konto/QARecord.h"

#include "VokamiCore/Einstellungen/Einstellungen.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray QARecord::jsonDaten() const {
    // QJsonObject keeps its keys sorted.
    const QJsonObject o{
        {"version", version},
        {"timestamp", timestamp},
        {"name", name},
        {"modus", modus},
        {"backend", backend},
        {"modell", modell},
        {"dsgvo", dsgvo},
        {"sprache", sprache},
        {"vokabular", vokabular},
        {"app_bundle", appBundle},
        {"app_version", appVersion},
        {"roh_transkript", rohTranskript},
        {"ergebnis", ergebnis},
        {"markierter_text", markierterText},
        {"hat_audio", hatAudio},
        {"hat_screenshot", hatScreenshot},
    };
    QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    // Slashes go out as "\/", as the sample format has them; one only stands inside a string.
    json.replace("/", "\\/");
    return json;
}

bool QARecord::sollSammeln(const Einstellungen& einst, bool eingeloggt) {
    return einst.lies(Einst::datenSpendeAktiv) && eingeloggt;
}
