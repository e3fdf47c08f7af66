#pragma once

#include "Vokami/Agent/AktionsDienste.h"
#include "Vokami/Agent/Werkzeugumfeld.h"
#include "VokamiCore/Agent/Werkzeug.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

class Diktatsitzung;

// The tools that look at what the user sees or reach the web: a question about a
// screenshot of the front window ("bildschirm_lesen"), the backend's web search
// ("web_suche"), opening a web address in the default browser ("web_oeffnen", http and
// https only) and the text of the front browser page ("seite_lesen"). Main thread.
namespace VisionWerkzeuge {

struct Visionsantwort {
    // keinBild: no screenshot could be taken; nichtsLesbar: the front window holds too
    // little to read (its picture is under the minimum).
    enum class Art { keinBild, nichtsLesbar, fehlgeschlagen, antwort };
    Art art = Art::fehlgeschlagen;
    QString text; // trimmed answer
};

// A chat-completions request with the screenshot: the session's, else a fresh one.
// Never throws; failures are logged.
QCoro::Task<Visionsantwort> frageVision(QString system, QString nutzer,
                                        std::shared_ptr<Diktatsitzung> sitzung, QJsonArray verlauf,
                                        std::shared_ptr<const AktionsDienste> dienste);
// The request body. objektForm: "image_url" as {"url": …} (direct OpenAI-compatible
// providers), else the data URL as plain text (the backend).
QJsonObject visionKoerper(const QString& modell, const QString& system, const QJsonArray& verlauf,
                          const QString& nutzer, const QByteArray& jpeg, bool objektForm);

Werkzeug bildschirmLesen(const Werkzeugumfeld& u, std::shared_ptr<const AktionsDienste> d);
Werkzeug webSuche(const Werkzeugumfeld& u);
Werkzeug webOeffnen(const Werkzeugumfeld& u, std::shared_ptr<const AktionsDienste> d);
Werkzeug seiteLesen(const Werkzeugumfeld& u, std::shared_ptr<const AktionsDienste> d);

// The address "web_oeffnen" would open, or nothing with the model-facing reason.
struct WebZiel {
    QUrl url;
    QString text;   // what is reported as opened
    QString fehler; // non-empty: refused
};
WebZiel webZiel(const QJsonObject& argumente);

constexpr int seitenZeichen = 8000;

} // namespace VisionWerkzeuge
