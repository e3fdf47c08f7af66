#include "Vokami/Render/TextpruefungModus.h"

#include "Vokami/Einrichtung/OnboardingView.h"
#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Konto/LoginView.h"
#include "Vokami/Malen/Aufklapper.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/HandbuchView.h"
#include "Vokami/Render/FensterModi.h"
#include "Vokami/Render/LeereRechtepruefung.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderWahl.h"
#include "Vokami/Render/Sprachpruefung.h"
#include "Vokami/Render/Textpruefung.h"
#include "VokamiCore/Einrichtung/OnboardingModel.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Handbuch/Handbuch.h"
#include "VokamiCore/Texte/Lokalisierung.h"
#include "VokamiCore/Texte/Texte.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace TextpruefungModus {

namespace {

// One surface: its name and how it is built (children of halter live as long as it).
struct Flaeche {
    QString name;
    std::function<std::unique_ptr<QWidget>(QObject& halter)> baue;
    QSize groesse; // empty: its own size after adjustSize()
};

// Signed in for this run only: the views show their signed-in parts and the note that
// the keyring did not keep the token.
Konto* angemeldet(QObject& halter) {
    Konto::Dienste d;
    d.token = std::make_shared<TokenSpeicher>(nullptr);
    d.token->setze(QStringLiteral("textpruefung"));
    d.basis = [] { return QUrl(); };
    return new Konto(std::move(d), &halter);
}

std::vector<Flaeche> flaechen(const FensterModi::Kontext& basis) {
    std::vector<Flaeche> f;
    const auto kontext = [basis](QObject& halter) {
        FensterModi::Kontext k = basis;
        k.sprache = Texte::sprache();
        k.halter = &halter;
        return k;
    };
    const auto modus = [kontext](RenderArt art) {
        return [kontext, art](QObject& halter) { return FensterModi::baue(art, kontext(halter)); };
    };
    f.push_back({QStringLiteral("statuspanel"), modus(RenderArt::panel), {}});
    f.push_back({QStringLiteral("verlauf"), modus(RenderArt::glasverlauf), {}});
    f.push_back({QStringLiteral("erfolge"), modus(RenderArt::erfolgeFenster), {}});
    f.push_back({QStringLiteral("spickzettel"), modus(RenderArt::cheat), {}});
    const auto nutzer = basis.nutzer;
    // Signed out and signed in, in privacy mode and in fast mode.
    for (const bool drin : {false, true}) {
        const QString zustand = drin ? QStringLiteral("-angemeldet") : QString();
        const auto konto = [drin, token = basis.token](QObject& halter) {
            return drin ? angemeldet(halter) : FensterModi::demoKonto(&halter, token);
        };
        f.push_back({QStringLiteral("login") + zustand,
                     [konto](QObject& halter) -> std::unique_ptr<QWidget> {
                         return std::make_unique<LoginView>(*konto(halter), false);
                     },
                     {}});
        for (int schritt = drin ? 2 : 0; schritt <= 2; ++schritt)
            f.push_back({QStringLiteral("einrichtung-%1").arg(schritt) + zustand,
                         [schritt, nutzer, konto](QObject& halter) -> std::unique_ptr<QWidget> {
                             auto* model =
                                 new SetupModel(std::make_shared<LeereRechtepruefung>(), &halter);
                             model->setzeSchritt(schritt);
                             return std::make_unique<SetupView>(*model, *konto(halter), nutzer);
                         },
                         {}});
        for (const Kategorie k : Kategorie::alle())
            f.push_back({QStringLiteral("einstellungen-") + k.name() + zustand,
                         [k, drin, konto](QObject& halter) -> std::unique_ptr<QWidget> {
                             auto speicher = Speicher::imSpeicher();
                             if (drin) Einstellungen(speicher).setze(Einst::dsgvoModus, false);
                             auto* model = new SettingsModel(
                                 speicher, nullptr, [] { return false; }, &halter);
                             auto view = std::make_unique<SettingsView>(
                                 *model, *konto(halter), [] {}, SeitenAktionen::Dienste{});
                             view->waehle(k);
                             return view;
                         },
                         {1000, 780}});
    }
    f.push_back({QStringLiteral("rechte"),
                 [](QObject& halter) -> std::unique_ptr<QWidget> {
                     auto* model =
                         new OnboardingModel(std::make_shared<LeereRechtepruefung>(), &halter);
                     return std::make_unique<OnboardingView>(*model, false);
                 },
                 {}});
    const qsizetype abschnitte = Handbuch::abschnitte(QStringLiteral("en")).size();
    for (qsizetype i = 0; i < abschnitte; ++i)
        f.push_back({QStringLiteral("handbuch-%1").arg(i),
                     [i, nutzer](QObject&) -> std::unique_ptr<QWidget> {
                         return std::make_unique<HandbuchView>(
                             Handbuch::abschnitte(Texte::sprache()), int(i), nutzer);
                     },
                     {820, 580}});
    return f;
}

// The marked openers the surface shows now, in the order they were made.
QList<QAbstractButton*> aufklapper(QWidget& w) {
    QList<QAbstractButton*> r;
    for (QAbstractButton* k : w.findChildren<QAbstractButton*>())
        if (Aufklapper::istMarkiert(*k) && k->isVisibleTo(&w) && k->isEnabled()) r.append(k);
    return r;
}

QString beschriftung(const QAbstractButton& k) {
    return k.text().isEmpty() ? k.accessibleName() : k.text();
}

// Lets queued layout requests settle, as before a picture; a surface without a size of its
// own takes the size its content now asks for, as its window does.
void setzeLayout(QWidget& w, const Flaeche& flaeche) {
    if (flaeche.groesse.isEmpty()) w.adjustSize();
    QCoreApplication::processEvents();
}

// One state of a surface: built afresh, the openers of weg pressed in turn (each an index
// into the openers shown at that moment). neu gets the indices of the openers the last press
// brought to view, or all of them for the state as built.
QStringList pruefe(const Flaeche& flaeche, const Eingriff& eingriff, const QList<int>& weg,
                   QString& zustand, QList<int>& neu) {
    QObject halter;
    std::unique_ptr<QWidget> w = flaeche.baue(halter);
    if (!w) return {QStringLiteral("nicht gebaut")};
    if (eingriff.nachBau) eingriff.nachBau(flaeche.name, *w);
    w->setAttribute(Qt::WA_DontShowOnScreen);
    if (!flaeche.groesse.isEmpty()) w->setFixedSize(flaeche.groesse);
    w->show();
    setzeLayout(*w, flaeche);
    QList<QAbstractButton*> vorher;
    for (const int i : weg) {
        vorher = aufklapper(*w);
        if (i >= vorher.size()) return {QStringLiteral("Aufklapper %1 fehlt").arg(i)};
        zustand +=
            (zustand.isEmpty() ? QString() : QStringLiteral(" › ")) + beschriftung(*vorher[i]);
        vorher[i]->click();
        setzeLayout(*w, flaeche);
    }
    const QList<QAbstractButton*> jetzt = aufklapper(*w);
    for (qsizetype i = 0; i < jetzt.size(); ++i)
        if (!vorher.contains(jetzt[i])) neu.append(int(i));
    QStringList zeilen;
    QList<Textpruefung::Lauf> gemalt;
    for (const auto& b : Textpruefung::pruefe(*w, &gemalt))
        zeilen.append(b.beschreibung());
    for (const auto& b :
         Sprachpruefung::pruefe(*w, gemalt, Texte::sprache(), Lokalisierung::tabellen()))
        zeilen.append(b.beschreibung());
    return zeilen;
}

// The surface as built, then with each opener pressed, and in each opened state each opener
// that state brought to view (a form behind a link, the rows of a section): every part a user
// can open is read once. A finding is reported once, with the first state that shows it.
QStringList pruefe(const Flaeche& flaeche, const Eingriff& eingriff) {
    constexpr qsizetype tiefe = 3;
    QStringList zeilen;
    QSet<QString> gesehen;
    QList<QList<int>> offen{{}};
    while (!offen.isEmpty()) {
        const QList<int> weg = offen.takeFirst();
        QString zustand;
        QList<int> neu;
        for (const QString& z : pruefe(flaeche, eingriff, weg, zustand, neu)) {
            if (gesehen.contains(z)) continue;
            gesehen.insert(z);
            zeilen.append(zustand.isEmpty() ? z : z + QStringLiteral(" (offen: ") + zustand + u')');
        }
        if (weg.size() >= tiefe) continue;
        for (const int i : neu)
            offen.append(weg + QList<int>{i});
    }
    return zeilen;
}

} // namespace

bool laufe(const RenderUmgebung& umgebung, std::shared_ptr<Speicher> nutzer,
           std::function<std::shared_ptr<TokenSpeicher>()> token, const QString& pfad,
           const Eingriff& eingriff) {
    // The report's place is checked before the minutes of work; it appears whole or not
    // at all, so an empty file always means a check without findings.
    const QString vorab =
        pfad.isEmpty() ? QStringLiteral("leerer Pfad") : SichereDatei::pruefeErsetzbar(pfad);
    if (!vorab.isEmpty()) {
        RenderSchreiber::meldeFehler(pfad, QStringLiteral("Bericht nicht schreibbar: ") + vorab);
        return false;
    }
    QStringList bericht;
    const QString vorher = Texte::sprache();
    for (const QString& sprache : Lokalisierung::sprachen()) {
        Texte::setzeSprache(sprache);
        QObject halter;
        const FensterModi::Kontext basis{umgebung, sprache, nutzer, Farben::srgb(0.49, 0.84, 1.0),
                                         &halter,  token};
        for (const Flaeche& f : flaechen(basis)) {
            if (eingriff.nur && !eingriff.nur(f.name)) continue;
            for (const QString& zeile : pruefe(f, eingriff))
                bericht.append(sprache + u' ' + f.name + QStringLiteral(": ") + zeile);
        }
    }
    Texte::setzeSprache(vorher);
    const QByteArray inhalt =
        bericht.isEmpty() ? QByteArray() : bericht.join(u'\n').toUtf8() + '\n';
    const QString grund =
        pfad.isEmpty() ? QStringLiteral("kein Pfad") : SichereDatei::ersetze(pfad, inhalt, 0644);
    if (!grund.isEmpty()) {
        RenderSchreiber::meldeFehler(pfad, QStringLiteral("Bericht nicht schreibbar: ") + grund);
        return false;
    }
    log().schreibe(QStringLiteral("Textprüfung: %1 Befunde nach ").arg(bericht.size()) + pfad);
    return bericht.isEmpty();
}

} // namespace TextpruefungModus
