#pragma once

#include <QByteArray>
#include <QString>

class Einstellungen;

// One donated quality sample: what kind of run it was, with which backend, model,
// language and vocabulary, in front of which application and from which version, and
// whether a recording and a screenshot go with it. Callers leave the three text fields
// empty: transcripts and results stay on the machine.
struct QARecord {
    int version = 1;
    QString timestamp; // ISO 8601, UTC, whole seconds, "Z"
    QString name;
    QString modus; // "diktat", "edit", "bearbeitung" or "aktion"
    QString backend;
    QString modell;
    bool dsgvo = false;
    QString sprache;
    QString vokabular;
    QString appBundle;  // the front window's class when the recording started
    QString appVersion; // the program's own version
    QString rohTranskript;
    QString ergebnis;
    QString markierterText;
    bool hatAudio = false;
    bool hatScreenshot = false;

    // One compact JSON object, keys sorted, every key always present, text in UTF-8.
    QByteArray jsonDaten() const;

    // A sample may be collected: donation is switched on ("datenSpendeAktiv") and a
    // token is stored.
    static bool sollSammeln(const Einstellungen& einst, bool eingeloggt);

    friend bool operator==(const QARecord&, const QARecord&) = default;
};
