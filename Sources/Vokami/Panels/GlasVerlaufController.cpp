/*
 * Joins the history store, the highlight model and a statistics store into one view, and brings
 * new results to the screen. The model exists from construction on, so a highlight can be set
 * before any view is built. The view's callbacks lead back here through a guarded pointer and do
 * nothing once the controller is gone.
 */
#include "Vokami/Panels/GlasVerlaufController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/GlasVerlaufView.h"
#include "Vokami/Panels/SchwebePanel.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

GlasVerlaufController::GlasVerlaufController(VerlaufStore& verlauf,
                                             std::shared_ptr<Speicher> speicher,
                                             std::shared_ptr<const Kompositor> kompositor,
                                             QObject* parent)
    : SchwebePanelSteuerung({GlasVerlaufMaler::fenster, GlasVerlaufMaler::karte, true}, kompositor,
                            parent)
    , store_(verlauf)
    , speicher_(std::move(speicher))
    , kompositor_(std::move(kompositor))
    , model_(std::make_unique<GlasVerlaufModel>()) {}

GlasVerlaufController::~GlasVerlaufController() = default;

GlasVerlaufView* GlasVerlaufController::view() const {
    return fenster() ? static_cast<GlasVerlaufView*>(fenster()->inhalt()) : nullptr;
}

std::unique_ptr<QWidget> GlasVerlaufController::baueInhalt() {
    // Null when the owner set no store or that store has since been destroyed; either way a store
    // of its own takes over.
    StatistikSpeicher* s = statistik;
    if (!s) {
        eigeneStatistik_ =
            std::make_unique<StatistikSpeicher>(speicher_, StatistikSpeicher::Rolle::anzeige);
        s = eigeneStatistik_.get();
    }
    auto view = std::make_unique<GlasVerlaufView>(store_, *model_, *s, speicher_);
    view->setzeSolide(!(kompositor_ && kompositor_->aktiv()));
    QPointer<GlasVerlaufController> self(this);
    view->onEinfuegen = [self](const QString& text) {
        if (self) self->onEinfuegen(text);
    };
    view->onSchliessen = [self] {
        if (self) self->verstecke();
    };
    view->onWortGelernt = [self] {
        if (self) self->onWortGelernt();
    };
    return view;
}

void GlasVerlaufController::zeigeNeuesErgebnis(const QString& text) {
    // Right after a paste the clipboard already holds this text. Setting it again takes the
    // selection anew with a later time, and X owners refuse requests older than that: a
    // target still fetching its paste would get nothing.
    QClipboard* ablage = QGuiApplication::clipboard();
    // Both conditions count: equal text owned by another application is still taken over, so that
    // this process then provides it.
    if (!ablage->ownsClipboard() || ablage->text(QClipboard::Clipboard) != text) {
        auto* daten = new QMimeData;
        daten->setText(text);
        // The clipboard takes ownership of daten.
        ablage->setMimeData(daten, QClipboard::Clipboard);
    }
    const auto& e = store_.eintraege();
    // With an empty history the highlight is cleared, so no earlier entry stays marked.
    model_->setzeHervor(e.isEmpty() ? std::nullopt : std::optional<QUuid>(e.first().id));
    model_->erhoeheAnim();
    // Comes last, so the panel appears with the new highlight already in the model.
    zeige();
}
