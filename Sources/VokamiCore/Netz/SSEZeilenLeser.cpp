/*
 * Cuts arriving chunks at line feeds, carries an unfinished line over in rest_, and queues each
 * payload until the caller fetches it. Chunks must come in body order, with beende once the body
 * is over. Either stop flag, once raised, stays raised and makes later input ignored, yet payloads
 * queued before it can still be fetched.
 */
#include "VokamiCore/Netz/SSEZeilenLeser.h"

namespace {
bool istBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void SSEZeilenLeser::fuettere(QByteArrayView daten) {
    if (fertig_ || zuLang_) return;
    qsizetype start = 0;
    while (!fertig_) {
        const qsizetype lf = daten.indexOf('\n', start);
        if (lf < 0) break;
        // Counts the part carried over plus the new part, without the line feed but including a
        // carriage return.
        if (rest_.size() + (lf - start) > maxZeileBytes) {
            zuLang_ = true;
            break;
        }
        if (rest_.isEmpty()) {
            zeile(daten.sliced(start, lf - start));
        } else {
            rest_.append(daten.sliced(start, lf - start));
            zeile(rest_);
            rest_.clear();
        }
        start = lf + 1;
    }
    if (!fertig_ && !zuLang_ && rest_.size() + (daten.size() - start) > maxZeileBytes)
        zuLang_ = true;
    if (zuLang_) {
        rest_.clear();
        rest_.squeeze();
        return;
    }
    if (!fertig_) rest_.append(daten.sliced(start));
}

void SSEZeilenLeser::beende() {
    if (!fertig_ && !zuLang_ && !rest_.isEmpty()) zeile(rest_);
    rest_.clear();
}

// Requires hatNutzlast() to be true, since front() on an empty deque is undefined.
QString SSEZeilenLeser::naechsteNutzlast() {
    QString n = std::move(nutzlasten_.front());
    nutzlasten_.pop_front();
    return n;
}

void SSEZeilenLeser::zeile(QByteArrayView z) {
    if (z.endsWith('\r')) z.chop(1);
    if (!z.startsWith("data:")) return;
    z = z.sliced(5);
    qsizetype anfang = 0;
    qsizetype ende = z.size();
    while (anfang < ende && istBlank(z[anfang]))
        ++anfang;
    while (ende > anfang && istBlank(z[ende - 1]))
        --ende;
    z = z.sliced(anfang, ende - anfang);
    if (z.isEmpty()) return;
    if (z == "[DONE]") {
        fertig_ = true;
        return;
    }
    nutzlasten_.push_back(QString::fromUtf8(z));
}
