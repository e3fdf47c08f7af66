// The live words in the real program's pill and island while a dictation streams them in,
// as the screen shows them: frames read from the X server every few dozen milliseconds
// never show two words over each other or glued together. Each patch of ink between word
// gaps must be one word, as wide as the painter draws that word standing (the render
// harness's frame of the same words); only the newest may be narrower, while they enter.
#include "EchtesProgramm.h"
#include "Hilfen/Warten.h"
#include "Vokami/Overlays/Live/LiveBoxMaler.h"
#include "Vokami/Overlays/Live/LiveBoxView.h"
#include "Vokami/Overlays/Live/NotchInselMaler.h"
#include "Vokami/Overlays/Live/NotchInselView.h"
#include "Vokami/Overlays/Live/WortBand.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

// Xlib last: its macros break Qt headers.
#include <X11/keysym.h>

namespace {

const QStringList diktat = QStringLiteral("Hallo Welt, das ist ein Test der Diktierfunktion "
                                          "mit zwölf Wörtern heute")
                               .split(u' ');

// A column holds ink where a glyph is drawn: the glass (about 31 in its brightest channel)
// and the bloom behind the newest words stay darker.
constexpr int tintenSchwelle = 60;
// Gaps between words are 7 points wide; inside a word glyphs are at most three apart.
constexpr int wortLuecke = 5;

struct Fleck {
    int links = 0, rechts = 0;
    int breite() const { return rechts - links + 1; }
};

// The runs of ink columns in a picture of the band, split where at least wortLuecke
// columns hold none.
QList<Fleck> flecken(const QImage& band) {
    QList<Fleck> f;
    int leer = wortLuecke;
    for (int x = 0; x < band.width(); ++x) {
        bool tinte = false;
        for (int y = 0; y < band.height() && !tinte; ++y) {
            const QRgb px = band.pixel(x, y);
            tinte = std::max({qRed(px), qGreen(px), qBlue(px)}) >= tintenSchwelle;
        }
        if (!tinte) {
            ++leer;
            continue;
        }
        if (leer >= wortLuecke || f.isEmpty())
            f.append({x, x});
        else
            f.back().rechts = x;
        leer = 0;
    }
    return f;
}

// How wide each word's ink is as the band draws it standing, at the places of a word in the
// band that it can take while it is not the newest (colours and opacities differ).
struct Referenz {
    int kleinste = 0, groesste = 0;
};
QList<Referenz> referenz(double breite, double groesse) {
    QList<Referenz> r;
    const double hoehe = WortBand::hoehe(groesse);
    for (const QString& wort : diktat) {
        Referenz ref{1 << 20, 0};
        for (int stufe = 0; stufe < 5; ++stufe) {
            QList<WortBandEintrag> e = WortBand::stehend({wort}, breite, groesse);
            e[0].stufe = stufe;
            QImage b(QSize(int(breite), int(hoehe)), QImage::Format_RGB32);
            b.fill(QColor(13, 21, 32));
            QPainter p(&b);
            WortBand{e, false, 0.3, breite, groesse, true}.male(p, {0, 0});
            p.end();
            const QList<Fleck> f = flecken(b);
            const int w = f.isEmpty() ? 0 : f.back().rechts - f.front().links + 1;
            ref.kleinste = std::min(ref.kleinste, w);
            ref.groesste = std::max(ref.groesste, w);
        }
        r.append(ref);
    }
    return r;
}

// Whether a frame's patches are the last words of the first `zahl`, from the right: none is
// wider than its word, the two rightmost may be cut short (the newest enters at the band's
// end and may still push the one before it out), all others are one word each, at its
// standing width. Where the band fades out on the left a word may fall apart into faint
// pieces: patches that begin there are not counted.
bool passt(const QList<Fleck>& f, const QList<Referenz>& ref, qsizetype zahl, int ausgeblendet) {
    const int toleranz = 3;
    qsizetype wort = zahl - 1;
    for (qsizetype i = f.size() - 1; i >= 0; --i, --wort) {
        if (f[i].links < ausgeblendet) return true;
        if (wort < 0) return false;
        const int b = f[i].breite();
        if (b > ref[wort].groesste + toleranz) return false;
        const bool neu = i >= f.size() - 2;
        if (!neu && b < ref[wort].kleinste - toleranz) return false;
    }
    return true;
}

// The newest word fades in: while it is faint, a thin stroke of it may fall below the ink
// threshold and part it in two patches. Joined, they are that one word; two words glued or
// drawn over each other stay too wide for any.
QList<Fleck> neuestesZusammen(QList<Fleck> f) {
    if (f.size() < 2) return f;
    f[f.size() - 2].rechts = f.back().rechts;
    f.removeLast();
    return f;
}

class LiveWoerter : public EchtesProgramm {
protected:
    // Dictates the words one after the other (a new one about every 0.3 s, while the last
    // still moves in) with the given live display, reads the band's part of its window
    // from the screen at least every 60 ms, and checks every frame.
    void pruefe(const QString& stil, QSize panel, const QRectF& bandImPanel, double groesse) {
        vorlage->setzeText(QStringLiteral("liveAnzeigeStil"), stil);
        vorlage->setzeBool(QStringLiteral("startVerzoegerungAktiv"), false);
        // Without the aurora the glass behind the words is one colour: ink is ink.
        vorlage->setzeBool(QStringLiteral("auroraAktiv"), false);
        QTimer takt;
        takt.setInterval(300);
        QPointer<WsVerbindung> strom;
        int gesendet = 0;
        QObject::connect(&takt, &QTimer::timeout, &takt, [&] {
            if (!strom || gesendet >= diktat.size()) return takt.stop();
            const QString teil =
                (gesendet > 0 ? QStringLiteral(" ") : QString()) + diktat[gesendet];
            BackendGegenstelle::sendeJson(strom, QJsonObject{{"delta", teil}});
            ++gesendet;
        });
        backend.beiRahmen = [&](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END")) {
                BackendGegenstelle::sendeJson(ws, QJsonObject{{"final", diktat.join(u' ')}});
                return;
            }
            // The words go to the stream that carries the recording's sound (the program
            // opens one ahead at its start); the display has opened and settled before the
            // first word.
            if (r.art != WsRahmen::Art::binaer || strom == ws) return;
            const bool erster = !strom;
            strom = ws;
            if (erster) QTimer::singleShot(1200, &takt, [&takt] { takt.start(); });
        };
        starte();
        if (HasFatalFailure()) return;
        X11Test::halte(XK_Control_L, true);
        const Fenster f = warteAufFenster([&](const Fenster& g) {
            return g.ohneFensterManager && g.titel == QStringLiteral("Vokami Live") &&
                   g.geometrie.size() == panel;
        });
        const QRect band = bandImPanel.toAlignedRect();
        QList<QImage> bilder;
        if (f.id) {
            const bool erstesWort = warteBis([&] { return gesendet > 0; }, frist);
            EXPECT_TRUE(erstesWort) << logText().toStdString();
            // Until the last word has settled.
            QElapsedTimer uhr;
            uhr.start();
            qint64 letztes = -1000, alleDa = -1;
            while (erstesWort && (alleDa < 0 || uhr.elapsed() - alleDa < 1200)) {
                if (uhr.elapsed() - letztes >= 30) {
                    letztes = uhr.elapsed();
                    bilder.append(bild(f, band));
                }
                if (alleDa < 0 && gesendet == diktat.size()) alleDa = uhr.elapsed();
                warteBis([] { return false; }, 5);
            }
        }
        X11Test::halte(XK_Control_L, false);
        ASSERT_NE(f.id, 0u) << logText().toStdString();
        // About 5 s of frames, one every 30 ms where the machine lets the test run.
        ASSERT_GT(bilder.size(), 60);

        const QList<Referenz> ref = referenz(bandImPanel.width(), groesse);
        const int ausgeblendet = int(0.2 * bandImPanel.width());
        int mitWorten = 0;
        QDir().mkpath(QStringLiteral("livewoerter"));
        for (qsizetype i = 0; i < bilder.size(); ++i) {
            const QList<Fleck> fl = flecken(bilder[i]);
            // No words yet: the band shows its placeholder, three dots.
            if (std::all_of(fl.cbegin(), fl.cend(), [](const Fleck& x) { return x.breite() <= 4; }))
                continue;
            ++mitWorten;
            bool gut = false;
            for (qsizetype zahl = 1; zahl <= diktat.size() && !gut; ++zahl)
                gut = passt(fl, ref, zahl, ausgeblendet) ||
                      passt(neuestesZusammen(fl), ref, zahl, ausgeblendet);
            if (gut) continue;
            QStringList breiten;
            for (const Fleck& x : fl)
                breiten << QString::number(x.breite());
            const QString datei =
                QStringLiteral("livewoerter/%1-%2.png").arg(stil).arg(i, 3, 10, QLatin1Char('0'));
            bilder[i].save(datei);
            ADD_FAILURE() << "Bild " << i << ": Flecken " << breiten.join(u' ').toStdString()
                          << " sind keine Wörter (" << datei.toStdString() << ")";
        }
        // The whole dictation went by on screen: 3.6 s of words, each at least 300 ms.
        EXPECT_GT(mitWorten, 50) << logText().toStdString();
        const QList<Fleck> zuletzt = flecken(bilder.back());
        EXPECT_TRUE(passt(zuletzt, ref, diktat.size(), ausgeblendet)) << logText().toStdString();
        EXPECT_GE(zuletzt.size(), 4);
        beendeSauber();
    }
};

} // namespace

TEST_F(LiveWoerter, PilleZeigtJedesWortFuerSich) {
    pruefe(QStringLiteral("pille"), LiveBoxView::panelGroesse,
           LiveBoxMaler::band(QSizeF(LiveBoxView::panelGroesse)), LiveBoxMaler::schriftGroesse);
}

TEST_F(LiveWoerter, InselZeigtJedesWortFuerSich) {
    pruefe(QStringLiteral("insel"), NotchInselView::panelGroesse,
           NotchInselMaler::band(QSizeF(NotchInselView::panelGroesse), 1),
           NotchInselMaler::schriftGroesse);
}
