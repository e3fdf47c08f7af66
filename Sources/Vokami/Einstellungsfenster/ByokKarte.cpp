/*
 * Shows and edits which provider, model and reasoning level each of two slots uses, and stores or
 * removes the key of each provider. Picks go into the settings model, whose geaendert signal
 * redraws the slots and rows, so widgets follow the model and not the click. Model lists are
 * loaded by coroutines, started when the card is shown or when the provider or keyRefresh changes
 * while it is visible. Secret store access runs on worker threads, and each coroutine checks after
 * waiting that the card still exists. The open row and the text typed into it live in the shared
 * kontext_.zustand, so one row at a time can be open.
 */
#include "Vokami/Einstellungsfenster/ByokKarte.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/ThinkingSlider.h"
#include "Vokami/Malen/Aufklapper.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Dienste/OpenRouterModelle.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/BYOKProviderKatalog.h"

#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using Feld = SettingsModel::Feld;

namespace {

// Shown for an empty id; the items using it carry an empty string as data.
const QString keinEintrag = QStringLiteral("—");

QLabel* klein(const QString& text, const QColor& farbe) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Schrift::system(11));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(farbe)));
    // Lets clicks pass through to the widget below. The row header needs this, because its labels
    // lie on top of the button that opens the row.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* marke(const QString& text) {
    auto* l = klein(text, Stil::akzent());
    QColor grund = Stil::akzent();
    grund.setAlphaF(0.15);
    // This replaces the whole style sheet set by klein, so the text colour has to be given again.
    l->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; "
                                    "padding: 2px 6px;")
                         .arg(Stil::css(Stil::akzent()), Stil::css(grund)));
    return l;
}

QColor gruen() {
    return QColor(48, 209, 88);
}

} // namespace

ByokKarte::ByokKarte(SeitenKontext& kontext, Quellen quellen, QWidget* parent)
    : Karte(Texte::text(QStringLiteral("konto.byok.titel")),
            Texte::text(QStringLiteral("konto.byok.sicher")), parent)
    , kontext_(kontext)
    , model_(kontext.model())
    , quellen_(std::move(quellen)) {
    // The fields must be set before baueSlot runs, because it copies them into the pick handlers.
    plaetze_[0].providerFeld = Feld::byokAgentProvider;
    plaetze_[0].modellFeld = Feld::byokAgentModell;
    plaetze_[1].providerFeld = Feld::byokDiktatProvider;
    plaetze_[1].modellFeld = Feld::byokDiktatModell;
    fuegeHinzu(baueSlot(plaetze_[0], Texte::text(QStringLiteral("konto.byok.slot.agent"))));
    fuegeHinzu(baueSlot(plaetze_[1], Texte::text(QStringLiteral("konto.byok.slot.diktat"))));
    fuegeHinzu(Bausteine::trenner());
    auto* liste = new QVBoxLayout;
    liste->setSpacing(6);
    // The rows are built once, in catalogue order; later changes only update the widgets inside
    // them.
    for (const BYOKProvider& p : katalog())
        zeilen_.push_back(baueZeile(p, liste));
    fuegeHinzu(liste);

    // A provider change redraws the model and reasoning level too, since both depend on the
    // provider. A model change leaves the provider list alone and needs no new load.
    connect(&model_, &SettingsModel::geaendert, this, [this](Feld f) {
        for (int i = 0; i < 2; ++i) {
            Slot& s = plaetze_[std::size_t(i)];
            if (f == s.providerFeld) {
                zeigeProvider(s);
                zeigeModell(s);
                zeigeThinking(s);
                zeigeZeilen();
                // A hidden card loads nothing here; showEvent catches up with a forced load.
                if (isVisible()) starteLadungen(false);
            } else if (f == s.modellFeld) {
                zeigeModell(s);
                zeigeThinking(s);
                zeigeZeilen();
            }
        }
    });
    // The keyRefresh number is part of each slot's load identity, so a new number makes both slots
    // load again even with the same providers.
    connect(&kontext_, &SeitenKontext::keyRefreshGeaendert, this, [this] {
        zeigeAlles();
        if (isVisible()) starteLadungen(false);
    });
    // This redraws key presence but starts no load.
    connect(&kontext_, &SeitenKontext::schluesselGelesen, this, [this] { zeigeAlles(); });
    connect(&kontext_.konto(), &Konto::eingeloggtGeaendert, this,
            [this](bool an) { setVisible(an); });
    zeigeAlles();
    setVisible(kontext_.konto().eingeloggt());
}

const QList<BYOKProvider>& ByokKarte::katalog() const {
    return quellen_.katalog ? quellen_.katalog() : BYOKProviderKatalog::alle();
}

std::optional<BYOKProvider> ByokKarte::finde(const QString& id) const {
    for (const BYOKProvider& p : katalog())
        if (p.id == id) return p;
    return std::nullopt;
}

bool ByokKarte::hatSchluessel(const QString& id) const {
    return kontext_.hatSchluessel(id);
}

QList<BYOKProvider> ByokKarte::nutzbareProvider() const {
    QList<BYOKProvider> nutzbar;
    for (const BYOKProvider& p : katalog())
        if (!p.brauchtKey || hatSchluessel(p.id)) nutzbar.append(p);
    return nutzbar;
}

bool ByokKarte::hatSchluesselZugang(const QString& providerID) const {
    const auto p = finde(providerID);
    // An id missing from the catalogue, including the empty one, counts as having access, so the
    // hint to add a key first is not shown for it.
    return !p || !p->brauchtKey || hatSchluessel(p->id);
}

// An empty list also stands for a failed load, so it must not clear the user's model. With the
// list a, b the model "a" stays, while "A" or "c" gives an empty string; with an empty list "c"
// stays.
QString ByokKarte::modellNachLaden(const QString& modell, const QStringList& liste) {
    if (liste.isEmpty() || modell.isEmpty() || liste.contains(modell, Qt::CaseSensitive))
        return modell;
    return QString();
}

// A part appears only if the slot uses the provider and has a model. If neither does, the result
// is empty and zeigeZeilen hides the line.
QString ByokKarte::nutzungsZeile(const QString& agentModell, const QString& diktatModell,
                                 bool agent, bool diktat) {
    QStringList teile;
    if (agent && !agentModell.isEmpty())
        teile.append(Texte::text(QStringLiteral("konto.byok.slot.agent")) + QStringLiteral(": ") +
                     agentModell);
    if (diktat && !diktatModell.isEmpty())
        teile.append(Texte::text(QStringLiteral("konto.byok.slot.diktat")) + QStringLiteral(": ") +
                     diktatModell);
    return teile.join(QStringLiteral("   \u00B7   "));
}

QWidget* ByokKarte::baueSlot(Slot& s, const QString& titel) {
    auto* w = new QWidget;
    auto* spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(8);
    auto* t = klein(titel, Stil::sekundaer());
    // Both titles as wide as the wider one in this language, so the pickers line up and
    // no title is cut.
    const QFontMetrics fm(t->font());
    // 44 is the smallest width, and 2 px are added to each measured text. Advances of 30 and 61
    // give max(44, 32, 63) = 63 for both slots. Measuring needs the font that klein has already
    // set on the label.
    int titelBreite = 44;
    for (const char* k : {"konto.byok.slot.agent", "konto.byok.slot.diktat"})
        titelBreite =
            std::max(titelBreite, fm.horizontalAdvance(Texte::text(QString::fromLatin1(k))) + 2);
    t->setFixedWidth(titelBreite);
    reihe->addWidget(t);
    s.provider = new QComboBox;
    s.provider->setMaximumWidth(180);
    s.provider->setMinimumWidth(120);
    s.provider->setAccessibleName(titel);
    reihe->addWidget(s.provider);
    auto* modellSpalte = new QVBoxLayout;
    modellSpalte->setSpacing(2);
    s.modell = new QComboBox;
    s.modell->setAccessibleName(Texte::text(QStringLiteral("konto.byok.agentModell")));
    s.hinweis = klein(QString(), Stil::sekundaer());
    modellSpalte->addWidget(s.modell);
    modellSpalte->addWidget(s.hinweis);
    reihe->addLayout(modellSpalte, 1);
    spalte->addLayout(reihe);
    s.thinkingPlatz = new QVBoxLayout;
    s.thinkingPlatz->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(s.thinkingPlatz);

    // The handlers capture copies of the field ids and box pointers and only write to the model;
    // the redraw follows from geaendert. Picking the dash entry stores an empty string.
    const Feld pf = s.providerFeld, mf = s.modellFeld;
    QComboBox* pb = s.provider;
    QComboBox* mb = s.modell;
    connect(pb, &QComboBox::activated, this, [this, pb, pf](int i) {
        if (i >= 0) model_.setze(pf, pb->itemData(i).toString());
    });
    connect(mb, &QComboBox::activated, this, [this, mb, mf](int i) {
        if (i >= 0) model_.setze(mf, mb->itemData(i).toString());
    });
    return w;
}

ByokKarte::Zeile ByokKarte::baueZeile(const BYOKProvider& p, QVBoxLayout* ziel) {
    Zeile z;
    z.id = p.id;
    auto* rahmen = new QWidget;
    rahmen->setObjectName(QStringLiteral("providerZeile"));
    rahmen->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name limits the background to this frame; without it, the child
    // widgets would take on the style as well.
    rahmen->setStyleSheet(QStringLiteral("#providerZeile { background: %1; border-radius: 10px; }")
                              .arg(Stil::css(Stil::feld())));
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(10, 10, 10, 10);
    spalte->setSpacing(8);

    z.kopf = new QPushButton;
    z.kopf->setFlat(true);
    z.kopf->setAccessibleName(p.name);
    Aufklapper::markiere(*z.kopf);
    // The button has no text of its own, as its content is the labels laid out inside it, so
    // min-height gives the header its height.
    z.kopf->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; "
                                         "padding: 0; min-height: 20px; }"));
    auto* kopfReihe = new QHBoxLayout(z.kopf);
    kopfReihe->setContentsMargins(0, 0, 0, 0);
    kopfReihe->setSpacing(8);
    z.punkt = new QLabel;
    z.punkt->setFixedSize(7, 7);
    z.punkt->setAttribute(Qt::WA_TransparentForMouseEvents);
    kopfReihe->addWidget(z.punkt);
    auto* name = klein(p.name, Qt::white);
    name->setFont(Schrift::system(13));
    kopfReihe->addWidget(name);
    z.status = klein(QString(), Stil::sekundaer());
    kopfReihe->addWidget(z.status);
    kopfReihe->addStretch(1);
    z.agentMarke = marke(Texte::text(QStringLiteral("konto.byok.slot.agent")));
    z.diktatMarke = marke(Texte::text(QStringLiteral("konto.byok.slot.diktat")));
    kopfReihe->addWidget(z.agentMarke);
    kopfReihe->addWidget(z.diktatMarke);
    z.pfeil = klein(QString(), Stil::sekundaer());
    kopfReihe->addWidget(z.pfeil);
    spalte->addWidget(z.kopf);

    z.nutzung = klein(QString(), Stil::sekundaer());
    spalte->addWidget(z.nutzung);

    z.schluesselReihe = new QWidget;
    auto* keySpalte = new QVBoxLayout(z.schluesselReihe);
    keySpalte->setContentsMargins(0, 0, 0, 0);
    keySpalte->setSpacing(4);
    auto* keyReihe = new QHBoxLayout;
    keyReihe->setSpacing(8);
    auto* feldRahmen = new QWidget;
    feldRahmen->setObjectName(QStringLiteral("keyRahmen"));
    feldRahmen->setAttribute(Qt::WA_StyledBackground);
    feldRahmen->setStyleSheet(QStringLiteral("#keyRahmen { background: %1; border-radius: 8px; }")
                                  .arg(Stil::css(Stil::feld())));
    auto* feldLayout = new QHBoxLayout(feldRahmen);
    feldLayout->setContentsMargins(8, 8, 8, 8);
    z.feld = new SchluesselFeld(Texte::text(QStringLiteral("konto.byok.keyPh")));
    z.feld->setAccessibleName(p.name);
    feldLayout->addWidget(z.feld);
    keyReihe->addWidget(feldRahmen, 1);
    z.speichern = new QPushButton(Texte::text(QStringLiteral("konto.byok.speichern")));
    keyReihe->addWidget(z.speichern);
    z.loeschen = new QPushButton(Texte::text(QStringLiteral("konto.byok.loeschen")));
    z.loeschen->setObjectName(QLatin1String(Stil::destruktiv));
    keyReihe->addWidget(z.loeschen);
    keySpalte->addLayout(keyReihe);
    z.fehler =
        klein(Texte::text(QStringLiteral("konto.byok.speichernFehler")), QColor(255, 105, 97));
    z.fehler->setWordWrap(true);
    z.fehler->hide();
    keySpalte->addWidget(z.fehler);
    spalte->addWidget(z.schluesselReihe);
    ziel->addWidget(rahmen);

    // The handlers outlive this call, so they capture a copy of the id and not the reference p.
    const QString id = p.id;
    SchluesselFeld* feld = z.feld;
    QPushButton* speichern = z.speichern;
    connect(z.kopf, &QPushButton::clicked, this, [this, id] { tippeZeile(id); });
    // Typed text goes to the shared state first, and the field then shows that state. Saving reads
    // the state as well, so field and state must stay in step.
    feld->beiEingabe = [this, feld, speichern](const QString& t) {
        kontext_.zustand.byokKey = t;
        feld->zeige(t);
        speichern->setEnabled(!t.isEmpty());
    };
    connect(z.speichern, &QPushButton::clicked, this, [this, id] {
        // speichere returns a task that is dropped here; a QCoro task starts at once and runs on
        // without its handle.
        if (!kontext_.zustand.byokKey.isEmpty()) speichere(id, kontext_.zustand.byokKey);
    });
    connect(z.loeschen, &QPushButton::clicked, this, [this, id] { loesche(id); });
    return z;
}

// Opens the tapped row or closes it if it was open: with "a" open, tapping "a" leaves none open
// and tapping "b" opens "b". The typed key is dropped in both cases, since the single byokKey
// would otherwise carry over to another provider. All fields are emptied to match.
void ByokKarte::tippeZeile(const QString& id) {
    kontext_.zustand.byokKeyProvider = kontext_.zustand.byokKeyProvider == id ? QString() : id;
    kontext_.zustand.byokKey.clear();
    for (Zeile& z : zeilen_) {
        z.feld->zeige(QString());
        z.fehler->hide();
    }
    zeigeZeilen();
}

void ByokKarte::zeigeAlles() {
    for (Slot& s : plaetze_) {
        zeigeProvider(s);
        zeigeModell(s);
        zeigeThinking(s);
    }
    zeigeZeilen();
}

void ByokKarte::zeigeProvider(Slot& s) {
    const QSignalBlocker sperre(s.provider);
    s.provider->clear();
    s.provider->addItem(keinEintrag, QString());
    for (const BYOKProvider& p : nutzbareProvider())
        s.provider->addItem(p.name, p.id);
    // A stored provider whose required key is missing is not among the items. findData then gives
    // -1 and the box shows no selection, while the model keeps the id.
    s.provider->setCurrentIndex(s.provider->findData(model_.text(s.providerFeld)));
}

// The stored model stays visible even when the list lacks it or has not arrived, by getting an
// entry of its own at the top. Stored "x" with the list a, b gives x, a, b with "x" selected; no
// stored model gives the dash, a, b.
void ByokKarte::zeigeModell(Slot& s) {
    const QString modell = model_.text(s.modellFeld);
    const QString providerID = model_.text(s.providerFeld);
    const QSignalBlocker sperre(s.modell);
    s.modell->clear();
    if (modell.isEmpty())
        s.modell->addItem(keinEintrag, QString());
    else if (!s.liste.contains(modell))
        s.modell->addItem(modell, modell);
    for (const QString& id : s.liste)
        s.modell->addItem(id, id);
    s.modell->setCurrentIndex(s.modell->findData(modell));
    const bool zugang = hatSchluesselZugang(providerID);
    // Picking needs both key access and a loaded list. The hint below names the missing key first,
    // then the missing list.
    s.modell->setEnabled(zugang && !s.liste.isEmpty());
    if (!zugang)
        s.hinweis->setText(Texte::text(QStringLiteral("konto.byok.zuerstKey")));
    else if (s.liste.isEmpty())
        s.hinweis->setText(Texte::text(QStringLiteral("konto.byok.laedt")));
    else
        s.hinweis->clear();
    s.hinweis->setVisible(!s.hinweis->text().isEmpty());
}

void ByokKarte::zeigeThinking(Slot& s) {
    const QString providerID = model_.text(s.providerFeld);
    const QString modell = model_.text(s.modellFeld);
    const auto p = finde(providerID);
    // Identifies what the reasoning control was built for. The line break keeps "ab" with "c"
    // apart from "a" with "bc". It is empty when no model is set or the provider is unknown, and
    // then no control is shown.
    const QString paar = (modell.isEmpty() || !p) ? QString() : providerID + u'\n' + modell;
    const QString stufe =
        paar.isEmpty() ? QString()
                       : Einstellungen(model_.speicher()).byokThinkingStufe(providerID, modell);
    // For an unchanged pair only the level is updated and the slider is kept. This matters when a
    // redraw is set off from within the slider's own signal, where deleting it would destroy the
    // sender while it is still emitting.
    if (paar == s.thinkingPaar) {
        if (s.slider) s.slider->zeige(stufe);
        return;
    }
    s.thinkingPaar = paar;
    // Deleting a widget also takes it out of the layout. The pointers must be nulled, because
    // later calls and the public getters use them.
    delete s.slider;
    s.slider = nullptr;
    delete s.keins;
    s.keins = nullptr;
    if (paar.isEmpty()) return;
    const QList<ThinkingStufe> stufen = p->thinkingProtokoll.stufen();
    // A provider without reasoning levels gets a note in place of the slider.
    if (stufen.isEmpty()) {
        s.keins =
            klein(Texte::text(QStringLiteral("konto.byok.thinking.keins")), Stil::sekundaer());
        s.thinkingPlatz->addWidget(s.keins);
        return;
    }
    s.slider = new ThinkingSlider(stufen, stufe);
    s.thinkingPlatz->addWidget(s.slider);
    connect(s.slider, &ThinkingSlider::gewaehlt, this,
            [this, providerID, modell](const QString& id) {
                Einstellungen(model_.speicher()).setzeThinkingStufe(id, providerID, modell);
                kontext_.erhoeheKeyRefresh();
            });
}

// Brings each row in line with the model, the key presence and the open row. It leaves the key
// field and the error label alone, so an error shown by speichere survives the redraw that follows
// it.
void ByokKarte::zeigeZeilen() {
    const QString agentP = model_.text(Feld::byokAgentProvider);
    const QString diktatP = model_.text(Feld::byokDiktatProvider);
    const QString agentM = model_.text(Feld::byokAgentModell);
    const QString diktatM = model_.text(Feld::byokDiktatModell);
    for (Zeile& z : zeilen_) {
        const bool da = hatSchluessel(z.id);
        const bool offen = kontext_.zustand.byokKeyProvider == z.id;
        z.punkt->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 3px;")
                .arg(Stil::css(da ? gruen() : QColor::fromRgbF(0.6, 0.6, 0.6, 0.5))));
        z.status->setText(Texte::text(da ? QStringLiteral("konto.byok.hinterlegt")
                                         : QStringLiteral("konto.byok.keinKey")));
        z.status->setStyleSheet(
            QStringLiteral("color: %1;").arg(Stil::css(da ? gruen() : Stil::sekundaer())));
        z.agentMarke->setVisible(agentP == z.id);
        z.diktatMarke->setVisible(diktatP == z.id);
        z.pfeil->setText(offen ? QStringLiteral("\u2303") : QStringLiteral("\u2304"));
        const QString nutzung = nutzungsZeile(agentM, diktatM, agentP == z.id, diktatP == z.id);
        z.nutzung->setText(nutzung);
        z.nutzung->setVisible(!nutzung.isEmpty());
        z.schluesselReihe->setVisible(offen);
        // byokKey belongs to the open row, so typed text enables saving only there.
        z.speichern->setEnabled(offen && !kontext_.zustand.byokKey.isEmpty());
        z.loeschen->setVisible(da);
    }
}

void ByokKarte::showEvent(QShowEvent* ereignis) {
    Karte::showEvent(ereignis);
    // Forced, so showing the card again fetches fresh lists even if provider and keyRefresh are
    // the same.
    starteLadungen(true);
}

// Starts a load for each slot whose identity changed, or for both when erzwingen is set; signed
// out, it does nothing. Provider "p" at keyRefresh 4 gives "p-4": a second unforced call is
// skipped, while keyRefresh 5 gives "p-5" and loads again.
void ByokKarte::starteLadungen(bool erzwingen) {
    if (!kontext_.konto().eingeloggt()) return;
    for (int i = 0; i < 2; ++i) {
        Slot& s = plaetze_[std::size_t(i)];
        const QString identitaet =
            model_.text(s.providerFeld) + u'-' + QString::number(kontext_.keyRefresh());
        if (!erzwingen && identitaet == s.identitaet) continue;
        s.identitaet = identitaet;
        // The raised number goes to the new load as its ticket, which makes older loads of this
        // slot outdated.
        lade(i, ++s.lauf, identitaet);
    }
}

// Fetches one slot's model list: find the provider, read its key on a worker if needed, ask the
// service, then store the result if this load is still the latest. identitaet is passed by value
// because the coroutine outlives its caller. self turns null if the card is destroyed during a
// wait, so it is checked before members are used again.
QCoro::Task<> ByokKarte::lade(int platz, int lauf, QString identitaet) {
    QPointer self(this);
    ++laufend_;
    QStringList liste;
    try {
        const QString providerID = model_.text(plaetze_[std::size_t(platz)].providerFeld);
        const auto p = finde(providerID);
        if (p) {
            QString key;
            if (p->brauchtKey) {
                const QString konto = p->id;
                // The worker gets only a copy of the id and touches no member. A missing key
                // becomes an empty string.
                auto lesung = QtConcurrent::run(
                    [konto] { return SchluesselTresor::lade(konto).value_or(QString()); });
                key = co_await lesung;
            }
            if (!self) co_return;
            // A provider that needs a key but has none is not asked, and its list stays empty.
            if (!p->brauchtKey || !key.isEmpty()) {
                auto anfrage = quellen_.lade
                                   ? quellen_.lade(p->baseURL, key, !p->openaiKompatibel)
                                   : OpenRouterModelle::lade(p->baseURL, key, !p->openaiKompatibel);
                // The key is not needed past this point, so it is dropped before the wait for the
                // network.
                key.clear();
                liste = co_await anfrage;
            }
        }
    } catch (...) {
        // A failure counts as an empty list, which modellNachLaden answers by keeping the stored
        // model.
        liste.clear();
    }
    if (!self) co_return;
    // This comes before the check for newer loads, so that superseded loads are counted down too.
    --laufend_;
    Slot& s = plaetze_[std::size_t(platz)];
    // A newer load for this slot owns the list and the model now.
    if (lauf != s.lauf || identitaet != s.identitaet) co_return;
    // The list must be stored before setze, because the geaendert handler redraws the model box
    // from s.liste.
    s.liste = liste;
    const QString modell = model_.text(s.modellFeld);
    const QString bleibt = modellNachLaden(modell, liste);
    if (bleibt != modell) model_.setze(s.modellFeld, bleibt);
    // Needed even when the model was kept, since then no change signal brings the new list into
    // the box.
    zeigeModell(s);
}

// Writes the key on a worker and reports the result in the provider's row. Both parameters are
// copies, as the shared byokKey can change during the wait.
QCoro::Task<> ByokKarte::speichere(QString id, QString key) {
    QPointer self(this);
    auto schreiben = QtConcurrent::run([id, key] { return SchluesselTresor::speichere(key, id); });
    key.clear();
    const bool ok = co_await schreiben;
    if (!self) co_return;
    for (Zeile& z : zeilen_) {
        if (z.id != id) continue;
        // A refused save keeps what the user typed, so it is not mistaken for stored.
        z.fehler->setVisible(!ok);
        // The user may have closed this row or opened another while the write ran. byokKey then
        // belongs to that other row and must not be cleared.
        if (ok && kontext_.zustand.byokKeyProvider == id) {
            kontext_.zustand.byokKey.clear();
            z.feld->zeige(QString());
        }
    }
    if (ok)
        kontext_.schluesselGeaendert(id, true);
    else
        log().schreibe(QStringLiteral("FEHLER: Schlüssel für ") + id +
                       QStringLiteral(" nicht gespeichert"));
    zeigeZeilen();
}

QCoro::Task<> ByokKarte::loesche(QString id) {
    QPointer self(this);
    auto entfernen = QtConcurrent::run([id] { SchluesselTresor::loesche(id); });
    // The presence update below waits until the removal has finished. An old save error in this
    // row is hidden, as it no longer applies.
    co_await entfernen;
    if (!self) co_return;
    for (Zeile& z : zeilen_)
        if (z.id == id) z.fehler->hide();
    kontext_.schluesselGeaendert(id, false);
    zeigeZeilen();
}
