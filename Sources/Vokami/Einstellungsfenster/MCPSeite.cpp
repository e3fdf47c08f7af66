/*
 * Edits the list of tool servers that the model keeps in a single field. Every edit reads the
 * whole list, changes a copy and writes it back; the change signal then leads to abgleichen, which
 * matches the blocks on screen to the entries by id. The preset switch has no field of its own:
 * its state is worked out from the commands in the list. Separately, a background check of the
 * sandbox program may reveal a line explaining what is lacking.
 */
#include "Vokami/Einstellungsfenster/MCPSeite.h"

#include "Vokami/Agent/DateiServer.h"
#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/ListenFeld.h"
#include "Vokami/Einstellungsfenster/Schalter.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SeitenText.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Einstellungsfenster/ZeilenAbgleich.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Piktogramme.h"
#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Texte/Texte.h"

#include <QDir>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <set>

using Feld = SettingsModel::Feld;
using ServerListe = QList<MCPServerKonfig>;

namespace {

using SeitenText::t;

// The preset is recognised by the marker text in its command, not by name or id. Renaming the
// entry keeps it the preset, and a command typed by hand that contains the marker counts as well.
bool hatMarker(const MCPServerKonfig& s) {
    return s.befehl.contains(QLatin1String(MCPSeite::marker), Qt::CaseSensitive);
}

// Changes one entry in a copy of the list and stores the whole list. Finding it by id rather than
// position keeps a handler on its own entry after others were added or removed. An unknown id
// writes the list back unchanged.
template <typename Aendern> void aendere(SettingsModel& model, const QUuid& id, Aendern aendern) {
    ServerListe liste = model.wertAls<ServerListe>(Feld::mcpServer);
    for (MCPServerKonfig& s : liste)
        if (s.id == id) aendern(s);
    model.setze(Feld::mcpServer, QVariant::fromValue(liste));
}

} // namespace

// Makes one shell word of the text. Inside single quotes a quote can't be escaped, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text
// becomes '', still a word.
QString MCPSeite::shellWort(const QString& text) {
    QString w = text;
    w.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + w + u'\'';
}

// Quoting keeps a path with a space in one piece: /home/a b is appended as '/home/a b'.
QString MCPSeite::presetBefehl(const QString& heim) {
    return QLatin1String(presetPraefix) + shellWort(heim);
}

MCPSeite::MCPSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent)
    , kontext_(kontext) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(16);
    auto* karte = new Karte(std::nullopt, t("mcp.fuss"), this);
    liste_ = new QVBoxLayout;
    liste_->setSpacing(10);
    karte->fuegeHinzu(liste_);
    hinzufuegen_ = new QPushButton(t("mcp.hinzufuegen"));
    hinzufuegen_->setIcon(Piktogramme::icon(QStringLiteral("plus.circle"), Qt::white, 16));
    karte->fuegeHinzu(hinzufuegen_);
    spalte->addWidget(karte);

    auto* presetKarte = new Karte(std::nullopt, t("mcp.fs.fuss"), this);
    preset_ = new Schalter(t("mcp.fs.titel"));
    presetKarte->fuegeHinzu(
        Bausteine::zeile(t("mcp.fs.titel"), preset_, QStringLiteral("folder.open")));
    sandkastenGrund_ = new QLabel;
    sandkastenGrund_->setTextFormat(Qt::PlainText);
    sandkastenGrund_->setWordWrap(true);
    sandkastenGrund_->setFont(Schrift::system(11));
    sandkastenGrund_->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::sekundaer())));
    // Stays hidden unless the check reports something lacking, so a good result leaves no trace on
    // the page.
    sandkastenGrund_->hide();
    presetKarte->fuegeHinzu(sandkastenGrund_);
    spalte->addWidget(presetKarte);
    // The probe runs a sandbox for a moment: off the main thread.
    using Probe = QFutureWatcher<std::optional<Sandkasten::Mangel>>;
    // As a child of the page the watcher goes away with it, and a late result then reaches nobody.
    // The task itself captures only the program name by value and never touches the page.
    auto* probe = new Probe(this);
    connect(probe, &Probe::finished, this, [this, probe] {
        if (const std::optional<Sandkasten::Mangel> m = probe->result()) {
            sandkastenGrund_->setText(DateiServer::mangelText(*m));
            sandkastenGrund_->show();
        }
        // Deferred because the watcher is still sending the signal this handler answers.
        probe->deleteLater();
    });
    // An empty setting means the standard program. It is read here, on the main thread, before the
    // task starts.
    const QString programm = kontext.aktionen().sandkasten().isEmpty()
                                 ? Sandkasten::standardProgramm()
                                 : kontext.aktionen().sandkasten();
    // Started only after finished is connected, so a quick result can't be missed.
    probe->setFuture(QtConcurrent::run([programm] { return DateiServer::pruefe(programm); }));

    QPointer<SettingsModel> m(&kontext.model());
    connect(hinzufuegen_, &QPushButton::clicked, this, [m] {
        if (!m) return;
        ServerListe liste = m->wertAls<ServerListe>(Feld::mcpServer);
        // A fresh id, empty name and command, already active. The block for it isn't built here
        // but through the change signal and abgleichen.
        liste.append({QUuid::createUuid(), QString(), QString(), true});
        m->setze(Feld::mcpServer, QVariant::fromValue(liste));
    });
    connect(preset_, &Schalter::clicked, this, [this](bool an) { setzePreset(an); });
    // Builds the blocks for entries already stored; the connection below covers later changes.
    abgleichen();
    connect(&kontext.model(), &SettingsModel::geaendert, this, [this](Feld f) {
        if (f == Feld::mcpServer) abgleichen();
    });
}

// Switching on adds at most one preset entry; switching off removes every entry with the marker,
// so two marked ones both go.
void MCPSeite::setzePreset(bool an) {
    SettingsModel& model = kontext_.model();
    ServerListe liste = model.wertAls<ServerListe>(Feld::mcpServer);
    if (an) {
        if (std::any_of(liste.begin(), liste.end(), hatMarker)) {
            // Nothing is written in this case, so no change signal would follow; this call brings
            // the switch in line with the list.
            abgleichen();
            return;
        }
        // The home path is written into the command at this moment and stays there as ordinary
        // text the user can edit.
        liste.append({QUuid::createUuid(), t("mcp.fs.name"), presetBefehl(QDir::homePath()), true});
    } else {
        liste.removeIf(hatMarker);
    }
    model.setze(Feld::mcpServer, QVariant::fromValue(liste));
}

// Hands out a copy of the block's widget pointers, or a default Block when the id has none.
MCPSeite::Block MCPSeite::block(const QUuid& id) const {
    const auto it = bloecke_.find(id);
    return it == bloecke_.end() ? Block{} : it->second;
}

// Builds the widgets for one entry without its values; abgleichen fills them in. The handlers
// capture the id, never a position or a copy of the entry.
MCPSeite::Block MCPSeite::baueBlock(const QUuid& id) {
    Block b;
    b.block = new QWidget;
    b.block->setObjectName(QStringLiteral("mcpBlock"));
    b.block->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name limits the background to the block, so the fields inside don't
    // inherit it.
    b.block->setStyleSheet(
        QStringLiteral("#mcpBlock { background: rgba(255,255,255,0.04); border-radius: 10px; }"));
    auto* spalte = new QVBoxLayout(b.block);
    spalte->setContentsMargins(10, 10, 10, 10);
    spalte->setSpacing(6);
    auto* kopf = new QHBoxLayout;
    b.name = new QLineEdit;
    b.name->setPlaceholderText(t("mcp.name"));
    b.name->setFont(Schrift::system(13, Schrift::Gewicht::halbfett));
    b.name->setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: transparent; border: none; }"));
    b.aktiv = new Schalter(t("mcp.aktiv"));
    b.entfernen = new QPushButton;
    b.entfernen->setIcon(
        Piktogramme::icon(QStringLiteral("trash"), QColor::fromRgb(255, 105, 97), 16));
    b.entfernen->setObjectName(QLatin1String(Stil::destruktiv));
    b.entfernen->setAccessibleName(t("mcp.entfernen"));
    b.entfernen->setFlat(true);
    kopf->addWidget(b.name, 1);
    kopf->addWidget(b.aktiv);
    kopf->addWidget(b.entfernen);
    spalte->addLayout(kopf);
    b.befehl = ListenFeld::zeile(t("mcp.befehl"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    b.befehl->setFont(mono);
    spalte->addWidget(b.befehl);

    QPointer<SettingsModel> m(&kontext_.model());
    // textEdited fires for the user's typing, not for setText, so values shown by abgleichen
    // aren't written back. While typing, the model already holds the field's text when abgleichen
    // runs, and the caret stays put.
    connect(b.name, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendere(*m, id, [&](MCPServerKonfig& k) { k.name = s; });
    });
    connect(b.befehl, &QLineEdit::textEdited, this, [m, id](const QString& s) {
        if (m) aendere(*m, id, [&](MCPServerKonfig& k) { k.befehl = s; });
    });
    connect(b.aktiv, &Schalter::clicked, this, [m, id](bool an) {
        if (m) aendere(*m, id, [&](MCPServerKonfig& k) { k.aktiv = an; });
    });
    connect(b.entfernen, &QPushButton::clicked, this, [m, id] {
        if (!m) return;
        ServerListe liste = m->wertAls<ServerListe>(Feld::mcpServer);
        // Only the entry is removed here; the block on screen is left to abgleichen.
        liste.removeIf([&](const MCPServerKonfig& k) { return k.id == id; });
        m->setze(Feld::mcpServer, QVariant::fromValue(liste));
    });
    return b;
}

void MCPSeite::abgleichen() {
    const ServerListe liste = kontext_.model().wertAls<ServerListe>(Feld::mcpServer);
    // The helper gets the entries, the map of blocks and the layout, plus one function that builds
    // a block for an id and one that fills a block from its entry.
    ZeilenAbgleich::gleicheAb(
        liste, bloecke_, liste_, &Block::block, [this](const QUuid& id) { return baueBlock(id); },
        [](const Block& b, const MCPServerKonfig& s) {
            ListenFeld::zeige(b.name, s.name);
            ListenFeld::zeige(b.befehl, s.befehl);
            if (b.aktiv->isChecked() != s.aktiv) {
                // Blocked so that a value coming from the model doesn't look like a new change.
                const QSignalBlocker sperre(b.aktiv);
                b.aktiv->setChecked(s.aktiv);
            }
        });
    // Derived anew after every list change: editing the marker out of the only matching command
    // turns the switch off, and typing it back turns it on.
    const bool an = std::any_of(liste.begin(), liste.end(), hatMarker);
    if (preset_->isChecked() != an) {
        const QSignalBlocker sperre(preset_);
        preset_->setChecked(an);
    }
}
