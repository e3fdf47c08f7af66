/*
 * Drives the real program's settings window with X input and learns from an in-process copy of the
 * same view where to click. oeffne must come first, as it finds the window through the status
 * panel and builds the copy over the same settings. From then on a step takes a widget's rectangle
 * from the copy, adds the window's screen position where it sends the wheel itself, and waits for
 * a changed picture or settings value before going on. Copy and window must therefore show the
 * same page at the same scroll position, which zeige and rolle look after.
 */
#include "EinstellungsfensterProgramm.h"

#include "Hilfen/PixelAbweichung.h"
#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The controls whose value a wheel would turn.
QList<QWidget*> radZiele(QWidget* seite) {
    QList<QWidget*> ziele;
    for (QWidget* w : seite->findChildren<QWidget*>()) {
        // QScrollBar derives from QAbstractSlider, so without this the page's own scroll bars
        // would count as controls.
        if (qobject_cast<QScrollBar*>(w)) continue;
        if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w))
            ziele << w;
    }
    return ziele;
}

} // namespace

// Gives a Fenster with id 0 when the panel does not open; oeffne turns that into a fatal failure.
Einstellungsfenster::Fenster Einstellungsfenster::oeffneEinstellungen() {
    starte();
    const Fenster panel = oeffneStatusPanel();
    if (panel.id == 0) return {};
    klickeImStatusPanel(panel, StatusPanelZiel::einstellungen);
    const Fenster fenster = warteAufFenster(&istEinstellungen);
    EXPECT_TRUE(warteBisWeg(&istStatusPanel));
    return fenster;
}

void Einstellungsfenster::oeffne(Fenster& fenster) {
    fenster = oeffneEinstellungen();
    ASSERT_NE(fenster.id, 0u) << logText().toStdString();
    fensterKopie = std::make_unique<EinstellungsKopie>(vorlage);
    richteKopieEin(fensterKopie->view, fenster);
}

// The detour must lead over a page other than `k`: zeige waits for the title to change, which a
// click on the page already shown would not bring about.
void Einstellungsfenster::oeffneSeiteUeberUmweg(Fenster& fenster, Kategorie k) {
    ASSERT_NO_FATAL_FAILURE(oeffne(fenster));
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, *fensterKopie, Kategorie::vokabular));
    ASSERT_NO_FATAL_FAILURE(zeige(fenster, *fensterKopie, k));
}

void Einstellungsfenster::zeige(const Fenster& fenster, EinstellungsKopie& kopie, Kategorie k) {
    // Taken before the click, since a picture taken afterwards could already show the new title
    // and the wait would then run out.
    const QImage vorher = warteAufRuhe(fenster, kopie.titelZeile());
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, kopie.view.navZeile(k)));
    ASSERT_TRUE(warteAufAnderesBild(fenster, kopie.titelZeile(), vorher))
        << logText().toStdString();
}

QRect Einstellungsfenster::textVon(const EinstellungsKopie& kopie, const TastenZeile* zeile) {
    const QRect reihe = kopie.ort(zeile);
    int rechts = kopie.ort(zeile->aendernKnopf()).left();
    if (const QPushButton* entfernen = zeile->entfernenKnopf();
        entfernen && entfernen->isVisibleTo(&kopie.view))
        rechts = std::min(rechts, kopie.ort(entfernen).left());
    // QRect's second corner is inclusive: with the leftmost button at x = 500 the text ends at
    // column 499.
    return {reihe.topLeft(), QPoint(rechts - 1, reihe.bottom())};
}

void Einstellungsfenster::nimmAufIn(const Fenster& fenster, EinstellungsKopie& kopie,
                                    const TastenZeile* zeile, QImage* ohneAufnahme) {
    // On a busy machine the pressed button holds still long before the click's release is
    // handled: only the row's text says that the recording began.
    const QRect text = textVon(kopie, zeile);
    const QImage vorher = warteAufRuhe(fenster, text);
    if (ohneAufnahme) *ohneAufnahme = vorher;
    ASSERT_NO_FATAL_FAILURE(klicke(fenster, &kopie.view, zeile->aendernKnopf()));
    ASSERT_TRUE(warteAufAnderesBild(fenster, text, vorher)) << logText().toStdString();
}

void Einstellungsfenster::nimmTasteAuf(const QString& taste, const QString& schluessel,
                                       const QJsonValue& alt) {
    // The row must already be recording (nimmAufIn), and `alt` must have been read before the key
    // goes out.
    ASSERT_TRUE(Xdotool::taste({taste}));
    ASSERT_TRUE(warteBis([&] { return einstellung(schluessel) != alt; }, frist))
        << logText().toStdString();
}

void Einstellungsfenster::erwarteBild(const Fenster& fenster, const QRect& ort,
                                      const std::function<QImage()>& sollBild,
                                      const QString& name) {
    // Integer division: a 300 x 40 area allows 12 deviating pixels, one of fewer than 1000 pixels
    // none.
    const qsizetype erlaubt = qsizetype(ort.width()) * ort.height() / 1000;
    QImage gesehen, soll;
    PixelAbweichung abweichung;
    const bool gleich = warteBis(
        [&] {
            // The expected picture is made anew on each try, so one that changes over time can
            // still match.
            soll = sollBild();
            gesehen = bild(fenster, ort);
            if (gesehen.size() != soll.size()) return false;
            abweichung = PixelAbweichung::zwischen(gesehen, soll);
            return abweichung.pixel <= erlaubt;
        },
        frist);
    if (gleich) return;
    QDir().mkpath(QStringLiteral("bildvergleich"));
    gesehen.save(QStringLiteral("bildvergleich/%1-bildschirm.png").arg(name));
    soll.save(QStringLiteral("bildvergleich/%1-maler.png").arg(name));
    ADD_FAILURE() << name.toStdString() << ": " << abweichung.pixel
                  << " Pixel weichen ab (größte Abweichung " << abweichung.groesste << "), erlaubt "
                  << erlaubt;
}

void Einstellungsfenster::dreheRadUeberReglern(const Fenster& fenster, EinstellungsKopie& kopie,
                                               QWidget* seite) {
    QScrollArea* rollen = rollbereichVon(seite);
    ASSERT_NE(rollen, nullptr);
    QList<QWidget*> offen = radZiele(seite);
    ASSERT_FALSE(offen.isEmpty());
    // A failed ASSERT in a lambda leaves only the lambda, hence the ASSERT_NO_FATAL_FAILURE around
    // its calls.
    const auto rad = [&](QPoint ort, int knopf, int anzahl) {
        ASSERT_TRUE(Xdotool::klicke(fenster.geometrie.topLeft() + ort, knopf, anzahl));
    };
    for (const bool unten : {false, true}) {
        if (unten) {
            ASSERT_NO_FATAL_FAILURE(rolle(fenster, kopie, seite, true));
        }
        const QRect sichtbar = kopie.ort(rollen->viewport());
        for (auto it = offen.begin(); it != offen.end();) {
            QWidget* w = *it;
            const QRect ort = kopie.ort(w);
            // Only a control lying wholly inside the viewport gets the wheel; others stay in
            // `offen` for the second pass.
            if (!w->isVisibleTo(&kopie.view) || !sichtbar.contains(ort)) {
                ++it;
                continue;
            }
            SCOPED_TRACE(w->metaObject()->className());
            // At the end of the page the first steps go up, so the page can come back.
            ASSERT_NO_FATAL_FAILURE(rad(ort.center(), unten ? 4 : 5, 2));
            // X reports wheel up as button 4 and wheel down as button 5, so this undoes the two
            // steps before.
            ASSERT_NO_FATAL_FAILURE(rad(ort.center(), unten ? 5 : 4, 2));
            it = offen.erase(it);
        }
    }
    // What neither pass reached must be hidden; a visible control left over fails the test.
    for (const QWidget* w : offen)
        EXPECT_FALSE(w->isVisibleTo(&kopie.view)) << w->metaObject()->className();
    ASSERT_NO_FATAL_FAILURE(rolle(fenster, kopie, seite, false));
}

void Einstellungsfenster::rolle(const Fenster& fenster, EinstellungsKopie& kopie, QWidget* seite,
                                bool ansEnde) {
    QScrollArea* rollen = rollbereichVon(seite);
    ASSERT_NE(rollen, nullptr);
    const QPoint rand = rollen->viewport()->mapTo(&kopie.view, QPoint(10, 200));
    ASSERT_TRUE(Xdotool::klicke(fenster.geometrie.topLeft() + rand, ansEnde ? 5 : 4, 30));
    QScrollBar* balken = rollen->verticalScrollBar();
    // The copy gets no X input, so its bar is set directly; the 30 wheel steps must suffice to
    // bring the window to the same end.
    balken->setValue(ansEnde ? balken->maximum() : 0);
    QCoreApplication::processEvents();
}

QScrollArea* Einstellungsfenster::rollbereichVon(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* r = qobject_cast<QScrollArea*>(w)) return r;
    return nullptr;
}
