#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

// What the history window shows beyond the stores: a show counter (every raise replays
// the card's entrance and scrolls the list to the newest entry) and the entry whose card
// is highlighted. Main thread.
class GlasVerlaufModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int anim() const { return anim_; }
    void erhoeheAnim();
    const std::optional<QUuid>& hervorID() const { return hervorID_; }
    void setzeHervor(std::optional<QUuid> id);

signals:
    void animGeaendert();
    void hervorGeaendert();

private:
    int anim_ = 0;
    std::optional<QUuid> hervorID_;
};
