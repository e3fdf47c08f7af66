#pragma once

#include <QByteArrayView>
#include <QString>

// The transcript of one streaming run as the recogniser's frames build it up, for the
// backend protocol and for Deepgram's. No I/O: the client feeds it every text frame and
// acts on what it returns. It never holds more than maxBytes: a frame that would take a
// transcript past that changes nothing and reports zuLang.
class StreamTranskript {
public:
    // Hours of speech; what a peer sends beyond it is not speech.
    static constexpr qsizetype maxBytes = 1024 * 1024;

    struct Wirkung {
        bool delta = false;   // voll() grew or changed: tell the live display
        bool segment = false; // a segment is complete
        bool final = false;   // the run's final transcript is finalText
        bool fehler = false;  // the server reported an error
        bool zuLang = false;  // the transcript would outgrow maxBytes
        QString finalText;
    };

    void leere();

    // Backend frames: the first of "text" (replace), "segment", "delta" (append),
    // "final" and "error" present with the right type decides. sammeln false: text,
    // segment and delta frames are dropped; a final or an error still counts.
    Wirkung backendRahmen(QByteArrayView utf8, bool sammeln = true);
    // Deepgram "Results": final results extend the confirmed text, interim ones only what
    // is shown; a "from_finalize" result ends the run once the end marker went out.
    // sammeln false: results only end the run.
    Wirkung deepgramRahmen(QByteArrayView utf8, bool endeGesendet, bool sammeln = true);

    const QString& voll() const { return voll_; }
    const QString& bestaetigt() const { return bestaetigt_; }

private:
    QString voll_;
    QString bestaetigt_;
};
