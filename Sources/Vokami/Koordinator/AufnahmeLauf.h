#pragma once

// What the phases of the coordinator share: the run they pass along and a few small
// helpers. Only the coordinator's own files include this.
#include "Vokami/Fremdzugriff/Einfueger.h"
#include "Vokami/Koordinator/StreamDienst.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Grundlagen/Abbruch.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QTextBoundaryFinder>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// One recording and what belongs to it beyond the session: its stream client and the
// moment its capture has really stopped (the 80 ms tail included).
struct AufnahmeLauf {
    std::shared_ptr<Diktatsitzung> sitzung;
    std::shared_ptr<StreamDienst> stream; // main thread
    Zusage<bool> gestoppt;
    // The selection read at the start of a dictation, once it is done.
    std::optional<Zusage<QString>> auswahlGelesen;
    // Its finalisation is over: nothing more is read or sent for it.
    bool vorbei = false;
};

namespace Aufnahmeteile {

inline constexpr int sampleRate = 16000;
// How long the finalisation waits for the selection read at the start: its tries over the
// accessibility bus, then a copy with the keyboard.
inline constexpr std::chrono::milliseconds auswahlFrist{15000};

inline QString sek(double s, int stellen = 2) {
    return QString::number(s, 'f', stellen);
}

inline double sekundenZwischen(const QDateTime& a, const QDateTime& b) {
    return static_cast<double>(a.msecsTo(b)) / 1000.0;
}

inline bool istAbbruch(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const Abbruch&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Text, lower case, reduced to letters, marks and digits.
inline QString vergleichsForm(const QString& text) {
    QString aus;
    const QString klein = text.toLower();
    for (const char32_t c : klein.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c)) aus.append(QString::fromUcs4(&c, 1));
    }
    return aus.normalized(QString::NormalizationForm_C);
}

// Words: pieces between white space (line breaks and no-break spaces included).
inline int woerter(const QString& text) {
    static const QRegularExpression leer(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return static_cast<int>(text.trimmed().split(leer, Qt::SkipEmptyParts).size());
}

// Characters as an application counts them (grapheme clusters).
inline int zeichen(const QString& text) {
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

} // namespace Aufnahmeteile
