/*
 * Turns each text frame of a streaming recogniser into a change of the two stored texts plus a
 * Wirkung telling the caller what happened. Backend frames write only voll_; Deepgram results
 * rebuild voll_ from bestaetigt_ and move bestaetigt_ forward when a result is final. Size is
 * checked before either text is assigned, so a refused frame leaves both as they were. leere()
 * resets them between runs.
 */
#include "VokamiCore/Dienste/StreamTranskript.h"

#include "VokamiCore/Grundlagen/Leerraum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// Counts memory, not characters: at two bytes per QChar the cap is 524288 UTF-16 units.
bool passt(const QString& text) {
    return text.size() * qsizetype(sizeof(QChar)) <= StreamTranskript::maxBytes;
}

// Borrows the caller's bytes without a copy, so the view has to stay valid until the parse is
// done. Broken JSON and a top-level array both give nothing.
std::optional<QJsonObject> objekt(QByteArrayView utf8) {
    const QJsonDocument d =
        QJsonDocument::fromJson(QByteArray::fromRawData(utf8.data(), utf8.size()));
    if (!d.isObject()) return std::nullopt;
    return d.object();
}

} // namespace

void StreamTranskript::leere() {
    voll_.clear();
    bestaetigt_.clear();
}

StreamTranskript::Wirkung StreamTranskript::backendRahmen(QByteArrayView utf8, bool sammeln) {
    Wirkung w;
    const auto o = objekt(utf8);
    if (!o) return w;
    if (const QJsonValue v = o->value(QLatin1String("text")); v.isString()) {
        // Leaves here instead of trying the later keys, so a "final" in the same frame is not
        // looked at.
        if (!sammeln) return w;
        QString text = v.toString();
        if (!passt(text)) {
            w.zuLang = true;
            return w;
        }
        voll_ = std::move(text);
        w.delta = true;
    } else if (o->value(QLatin1String("segment")).isString()) {
        w.segment = sammeln;
    } else if (const QJsonValue d = o->value(QLatin1String("delta")); d.isString()) {
        if (!sammeln) return w;
        const QString teil = d.toString();
        if ((voll_.size() + teil.size()) * qsizetype(sizeof(QChar)) > maxBytes) {
            w.zuLang = true;
            return w;
        }
        voll_ += teil;
        w.delta = true;
    } else if (const QJsonValue f = o->value(QLatin1String("final")); f.isString()) {
        w.finalText = f.toString();
        // An oversized final reports zuLang alone: final stays false and finalText is emptied.
        if (!passt(w.finalText)) {
            w.finalText.clear();
            w.zuLang = true;
            return w;
        }
        w.final = true;
    } else if (o->contains(QLatin1String("error"))) {
        w.fehler = true;
    }
    return w;
}

StreamTranskript::Wirkung StreamTranskript::deepgramRahmen(QByteArrayView utf8, bool endeGesendet,
                                                           bool sammeln) {
    Wirkung w;
    const auto o = objekt(utf8);
    if (!o || o->value(QLatin1String("type")).toString() != QLatin1String("Results")) return w;

    QString transkript;
    const QJsonValue kanal = o->value(QLatin1String("channel"));
    if (kanal.isObject()) {
        const QJsonValue alternativen = kanal.toObject().value(QLatin1String("alternatives"));
        if (alternativen.isArray() && !alternativen.toArray().isEmpty()) {
            const QJsonValue erste = alternativen.toArray().first();
            if (erste.isObject()) {
                const QJsonValue t = erste.toObject().value(QLatin1String("transcript"));
                if (t.isString()) transkript = t.toString();
            }
        }
    }
    const bool istFinal = o->value(QLatin1String("is_final")).toBool(false);
    const bool ausFinalize = o->value(QLatin1String("from_finalize")).toBool(false);

    if (!transkript.isEmpty() && sammeln) {
        // The 1 is the joining blank. It is counted even while bestaetigt_ is still empty.
        if ((bestaetigt_.size() + 1 + transkript.size()) * qsizetype(sizeof(QChar)) > maxBytes) {
            w.zuLang = true;
            return w;
        }
        // Starts from bestaetigt_, not voll_, so a new interim result replaces the last one: with
        // "good" confirmed, "mor" and then "morning" show "good mor" and then "good morning".
        const QString kandidat =
            Leerraum::ohneRandBlanks(bestaetigt_ + QLatin1Char(' ') + transkript);
        voll_ = kandidat;
        if (istFinal) {
            bestaetigt_ = kandidat;
            w.segment = true;
        }
        w.delta = true;
    }
    // Outside the transcript branch, so an empty result can end the run too. The final text is the
    // confirmed part; interim words still in voll_ are not in it.
    if (ausFinalize && endeGesendet) {
        w.final = true;
        w.finalText = bestaetigt_;
    }
    return w;
}
