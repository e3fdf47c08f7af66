#pragma once

#include "Vokami/Panels/GlasVerlaufBild.h"
#include "Vokami/Panels/HandZieher.h"
#include "Vokami/Panels/StatistikKarte.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class GlasVerlaufModel;
class QLineEdit;
class Speicher;
class StatistikSpeicher;
class VerlaufStore;

// The content of the history panel: the newest results as cards under the statistics.
// It follows the history and statistics stores and the window model while it lives; a
// raise of the model's counter replays the entrance and scrolls to the newest entry. It
// writes the vocabulary and the clipboard itself and empties the history on the clear
// button; inserting, learning and closing leave through the callbacks, which do nothing
// until the owner sets them. Built without showing, it is in its final, still state, so
// it can be painted offscreen. In a render run (Renderlauf) it has no header buttons, no
// entrance and an unscrolled list, and draws solid. Main thread.
class GlasVerlaufView : public QWidget {
    Q_OBJECT
public:
    GlasVerlaufView(VerlaufStore& verlauf, GlasVerlaufModel& model, StatistikSpeicher& statistik,
                    std::shared_ptr<Speicher> speicher, QWidget* parent = nullptr);
    ~GlasVerlaufView() override;

    std::function<void(const QString&)> onEinfuegen = [](const QString&) {};
    std::function<void()> onSchliessen = [] {};
    std::function<void()> onWortGelernt = [] {};

    const GlasVerlaufBild& bild() const { return bild_; }
    // What a click on the target does.
    void tippe(const GlasVerlaufBild::Ziel& ziel);
    // Where the target lies now (empty when absent).
    QRectF rechteck(const GlasVerlaufBild::Ziel& ziel) const;
    // The open word field of an entry's card, or null.
    QLineEdit* wortFeld(const QUuid& id) const;
    // Adds the typed word of that card to the vocabulary.
    void lerne(const QUuid& id);
    // Draw opaque (no compositor).
    void setzeSolide(bool solide);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void folgeStores();
    void aufrichten();
    void ordneFelder();
    void setzeScroll(double wert);
    void pruefeTakt();
    void aktualisiereZeit();
    std::optional<GlasVerlaufBild::Ziel> zielBei(QPointF punkt) const;

    QPointer<VerlaufStore> verlauf_;
    QPointer<GlasVerlaufModel> model_;
    QPointer<StatistikSpeicher> statistik_;
    std::shared_ptr<Speicher> speicher_;
    GlasVerlaufBild bild_;
    StatistikKarte statistikKarte_;
    double eingangStart_ = -1e9;
    bool still_ = false;
    std::map<QUuid, QLineEdit*> felder_; // children, deleted when their card closes
    HandZieher zieher_;
    QTimer takt_;     // every frame, while the card enters
    QTimer atemTakt_; // the statistics strip's breath, afterwards
};
