#pragma once

#include "Plattform/Barrierefreiheit.h"

// Stands in for the accessibility reader until it exists: nothing is ever found, so no
// selection is read and dictations are never treated as edits.
class OhneBarrierefreiheit final : public Barrierefreiheit {
public:
    Zusage<std::optional<FokusElement>> fokus(qint64) override {
        return fertig(std::optional<FokusElement>());
    }
    Zusage<bool> aktiviere() override { return fertig(false); }
    Zusage<std::optional<bool>> aktiviert() override { return fertig(std::optional<bool>()); }
    Zusage<Seitenlesung> dokumenttext(qint64) override { return fertig(Seitenlesung{}); }

private:
    template <typename T> static Zusage<T> fertig(T wert) {
        Zusage<T> z;
        z.erfuelle(std::move(wert));
        return z;
    }
};
