#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>

// Turns the bytes of a server-sent-events body into the payloads of its "data:" lines,
// as they arrive. Lines end with LF or CR LF; a payload is trimmed of blanks and tabs;
// empty payloads and lines without the prefix are skipped; "[DONE]" ends the stream and
// nothing after it is read. A line longer than maxZeileBytes stops the reader: it keeps
// no more than that of a line that never ends.
class SSEZeilenLeser {
public:
    static constexpr qsizetype maxZeileBytes = 1024 * 1024;

    void fuettere(QByteArrayView daten);
    // The body ended: a last line without a line end still counts.
    void beende();

    bool hatNutzlast() const { return !nutzlasten_.empty(); }
    QString naechsteNutzlast();
    bool fertig() const { return fertig_; } // "[DONE]" seen
    bool zuLang() const { return zuLang_; }

private:
    void zeile(QByteArrayView zeile);

    QByteArray rest_;
    std::deque<QString> nutzlasten_;
    bool fertig_ = false;
    bool zuLang_ = false;
};
