/*
 * Builds a form-data body around a boundary that its contents do not contain. waehleGrenze has to
 * run first, on the same contents, because baue inserts the boundary unchecked.
 */
#include "VokamiCore/Konto/QAMultipart.h"

#include <QRandomGenerator>

namespace QAMultipart {

QByteArray baue(const QByteArray& recordJSON, const std::optional<QByteArray>& audio,
                const std::optional<QByteArray>& screenshot, const QByteArray& grenze) {
    QByteArray koerper;
    const auto kopf = [&](const QByteArray& disposition, const QByteArray& typ) {
        koerper += "--" + grenze + "\r\n";
        koerper += "Content-Disposition: form-data; " + disposition + "\r\n";
        koerper += "Content-Type: " + typ + "\r\n\r\n";
    };
    kopf(R"(name="record")", "application/json");
    // This line break belongs to the delimiter that follows, so the content's own bytes stay
    // unchanged.
    koerper += recordJSON + "\r\n";
    // Only nullopt leaves the part out; an empty array still yields a part without content.
    if (audio) {
        kopf(R"(name="audio"; filename="audio.wav")", "audio/wav");
        koerper += *audio + "\r\n";
    }
    if (screenshot) {
        kopf(R"(name="screenshot"; filename="screenshot.png")", "image/png");
        koerper += *screenshot + "\r\n";
    }
    koerper += "--" + grenze + "--\r\n";
    return koerper;
}

QByteArray waehleGrenze(std::initializer_list<QByteArrayView> inhalte,
                        const std::function<quint32()>& zufall) {
    // Bounded: contents made to hold many boundaries must not keep the draws going.
    constexpr int versuche = 64;
    for (int i = 0; i < versuche; ++i) {
        const QByteArray grenze = "vokamiQA" + QByteArray::number(zufall());
        // A substring test, so it is stricter than needed: after drawing 42, a content with
        // "--vokamiQA421" also rejects the boundary.
        const QByteArray trenner = "--" + grenze;
        bool frei = true;
        for (const QByteArrayView inhalt : inhalte)
            if (inhalt.contains(trenner)) frei = false;
        if (frei) return grenze;
    }
    return {};
}

quint32 zufallsZahl() {
    // The upper bound is exclusive: 999999 is the largest draw.
    return QRandomGenerator::system()->bounded(1u, 1000000u);
}

} // namespace QAMultipart
