/*
 * Counts raises and holds the highlighted entry's id; only a changed id is signalled.
 */
#include "Vokami/Panels/GlasVerlaufModel.h"

void GlasVerlaufModel::erhoeheAnim() {
    ++anim_;
    emit animGeaendert();
}

void GlasVerlaufModel::setzeHervor(std::optional<QUuid> id) {
    if (id == hervorID_) return;
    hervorID_ = id;
    emit hervorGeaendert();
}
