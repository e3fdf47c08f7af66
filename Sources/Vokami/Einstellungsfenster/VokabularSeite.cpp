/*
 * Ties one plain-text editor to the model's vocabulary field in both directions. Bindung::folge
 * brings the model's text into the editor, and textChanged stores the editor's text in the model.
 * A comparison and a signal blocker keep the two directions from feeding each other.
 */
#include "Vokami/Einstellungsfenster/VokabularSeite.h"

#include "Vokami/Einstellungsfenster/Bindung.h"
#include "Vokami/Einstellungsfenster/Karte.h"
#include "Vokami/Einstellungsfenster/SeitenKontext.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "VokamiCore/Texte/Texte.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Feld = SettingsModel::Feld;

VokabularSeite::VokabularSeite(SeitenKontext& kontext, QWidget* parent)
    : QWidget(parent) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* karte = new Karte(Texte::text(QStringLiteral("vok.titel")),
                            Texte::text(QStringLiteral("vok.fuss")), this);
    editor_ = new QPlainTextEdit;
    editor_->setAccessibleName(Texte::text(QStringLiteral("vok.titel")));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    editor_->setFont(mono);
    editor_->setMinimumHeight(200);
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background: %1; "
                                          "border: none; border-radius: 8px; padding: 8px; }")
                               .arg(Stil::css(Stil::feld())));
    karte->fuegeHinzu(editor_);
    spalte->addWidget(karte);

    SettingsModel& model = kontext.model();
    QPointer<SettingsModel> m(&model);
    QPlainTextEdit* e = editor_;
    Bindung::folge(model, Feld::vokabular, e, [e, m] {
        const QString wert = m->text(Feld::vokabular);
        // While the user types, the model's text is the one just stored, so there is nothing to
        // set. Calling setPlainText anyway would move the cursor to the start and clear the undo
        // history at every key.
        if (e->toPlainText() == wert) return;
        const QSignalBlocker sperre(e);
        e->setPlainText(wert);
    });
    // textChanged is blocked while the model's text is shown, so only edits arrive.
    connect(e, &QPlainTextEdit::textChanged, &model, [e, m] {
        // The model is also the receiver of this connection, so Qt drops it when the model is
        // destroyed.
        if (m) m->setze(Feld::vokabular, e->toPlainText());
    });
}
