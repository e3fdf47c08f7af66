/*
 * Takes log lines from several threads and lets one writer thread append them to the file.
 * schreibe formats a line and queues it in wartend_ under sperre_. laufe takes the whole queue,
 * releases the lock while haengeAn works on the disk, then wakes warte through leer_. Lines
 * dropped at the limit count in verworfen_ until the writer moves them to verloren_, where failed
 * writes count too; a report line that gets written resets that count.
 */
#include "VokamiCore/Grundlagen/DateiLog.h"

#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>

DateiLog::DateiLog()
    : DateiLog(Pfade::zustand() + QStringLiteral("/vokami.log")) {}

DateiLog::DateiLog(QString pfad, qsizetype grenze)
    : pfad_(std::move(pfad))
    , grenze_(grenze) {
    Pfade::erzeugePrivatenOrdner(QFileInfo(pfad_).absolutePath());
    ::chmod(QFile::encodeName(pfad_).constData(), 0600);
    // Started last, because laufe uses the other members at once and the folder must exist by
    // then.
    faden_ = std::thread([this] { laufe(); });
}

DateiLog::~DateiLog() {
    {
        std::lock_guard lock(sperre_);
        // Set under the lock, so the change cannot fall between the writer's check of its
        // condition and its going to sleep, where the wake-up would be lost.
        ende_ = true;
    }
    arbeit_.notify_all();
    faden_.join();
}

QString DateiLog::datumText(const QDateTime& zeit) {
    return zeit.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString DateiLog::einzeilig(const QString& text) {
    const auto istSteuerzeichen = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029;
    };
    if (std::none_of(text.begin(), text.end(), istSteuerzeichen)) return text;
    QString ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
            ergebnis += QLatin1String("\\n");
            break;
        case u'\r':
            ergebnis += QLatin1String("\\r");
            break;
        case u'\t':
            ergebnis += QLatin1String("\\t");
            break;
        default:
            if (!istSteuerzeichen(c))
                ergebnis += c;
            else if (c.unicode() < 0x100)
                ergebnis += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                ergebnis += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return ergebnis;
}

bool DateiLog::schreibe(const QString& text) {
    const QByteArray zeile = (datumText(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') +
                              einzeilig(text) + QLatin1Char('\n'))
                                 .toUtf8();
    bool angenommen = false;
    {
        std::lock_guard lock(sperre_);
        // Measured in UTF-8 bytes with date and line end. An exact fit is accepted; a line longer
        // than grenze_ is dropped even when the queue is empty.
        if (wartend_.size() + zeile.size() > grenze_) {
            // The dropped lines are reported where they belong, after those queued before.
            if (verworfen_ == 0) verworfenAb_ = wartend_.size();
            // A shorter line may still fit after this one, so verworfenAb_ stays at the first drop
            // while the count goes on.
            ++verworfen_;
        } else {
            wartend_ += zeile;
            angenommen = true;
        }
    }
    // Also after a drop: the writer counts it even when nothing else is queued.
    arbeit_.notify_one();
    return angenommen;
}

bool DateiLog::warte(int ms) {
    std::unique_lock lock(sperre_);
    // An empty queue is not enough: the writer may hold lines it took but has not written yet,
    // which schreibt_ shows.
    const auto fertig = [this] { return wartend_.isEmpty() && verworfen_ == 0 && !schreibt_; };
    if (ms < 0) {
        leer_.wait(lock, fertig);
        return true;
    }
    return leer_.wait_for(lock, std::chrono::milliseconds(ms), fertig);
}

qint64 DateiLog::verloreneZeilen() const {
    std::lock_guard lock(sperre_);
    return verloren_ + verworfen_;
}

void DateiLog::laufe() {
    std::unique_lock lock(sperre_);
    for (;;) {
        arbeit_.wait(lock, [this] { return ende_ || !wartend_.isEmpty() || verworfen_ > 0; });
        if (wartend_.isEmpty() && verworfen_ == 0) return; // ending, and everything is written
        QByteArray zeilen = std::exchange(wartend_, {});
        const qint64 verworfen = std::exchange(verworfen_, 0);
        const qsizetype ab = std::exchange(verworfenAb_, -1);
        schreibt_ = true;
        lock.unlock();

        if (verworfen > 0) {
            // With A and B queued, C dropped and D queued, the file gets A, B, the loss report,
            // then D.
            haengeAn(zeilen.first(ab));
            zaehleVerlust(verworfen, QStringLiteral("Warteschlange voll"));
            // Empty when nothing was queued after the drop; haengeAn then returns at once and the
            // report waits for the next line.
            haengeAn(zeilen.sliced(ab));
        } else {
            haengeAn(zeilen);
        }

        lock.lock();
        schreibt_ = false;
        leer_.notify_all();
    }
}

void DateiLog::haengeAn(const QByteArray& zeilen) {
    if (zeilen.isEmpty()) return;
    if (verloren_ > 0) {
        // The first line that fits again says what is missing before it, and why.
        const QString bericht =
            QStringLiteral("FEHLER: %1 Logzeile(n) nicht geschrieben (").arg(verloren_.load()) +
            verlustGrund_ + QLatin1Char(')');
        const QByteArray vorweg = (datumText(QDateTime::currentDateTimeUtc()) + QLatin1Char(' ') +
                                   bericht + QLatin1Char('\n'))
                                      .toUtf8();
        // Written apart from zeilen, so a short report can fit where the lines do not. If it
        // fails, the count stays for the next attempt.
        if (SichereDatei::haengeAn(pfad_, vorweg).isEmpty()) verloren_ = 0;
    }
    // Created 0600 from the start: there is no moment in which others could read it.
    const QString fehler = SichereDatei::haengeAn(pfad_, zeilen);
    if (fehler.isEmpty()) return;
    // The whole piece was taken back: what still fits goes line by line.
    const qsizetype erstesEnde = zeilen.indexOf('\n');
    // A single line cannot be split further: it counts as lost, which also ends the recursion
    // below.
    if (erstesEnde + 1 >= zeilen.size()) {
        zaehleVerlust(1, fehler);
        return;
    }
    for (qsizetype anfang = 0; anfang < zeilen.size();) {
        // Relies on zeilen ending in a line end, as schreibe ensures; without one, indexOf gives
        // -1 and ende would be 0.
        const qsizetype ende = zeilen.indexOf('\n', anfang) + 1;
        haengeAn(zeilen.sliced(anfang, ende - anfang));
        anfang = ende;
    }
}

void DateiLog::zaehleVerlust(qint64 zeilen, const QString& grund) {
    // Speaks up at the first loss of a series and when the reason changes, so a full disk does not
    // flood stderr.
    if (verloren_ == 0 || grund != verlustGrund_)
        std::fprintf(stderr, "vokami: Log nicht schreibbar (%s): %s\n", qPrintable(grund),
                     qPrintable(pfad_));
    verloren_ += zeilen;
    verlustGrund_ = grund;
}

// Destroyed at the normal end of the program, when the destructor still writes what is queued.
DateiLog& log() {
    static DateiLog instanz;
    return instanz;
}
