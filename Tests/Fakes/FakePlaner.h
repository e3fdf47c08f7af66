#pragma once

#include "VokamiCore/Grundlagen/Planer.h"

#include <QPointer>

#include <vector>

// A fake clock: planned steps run only when the test advances time.
class FakePlaner final : public Planer {
public:
    void plane(int ms, QObject* kontext, std::function<void()> schritt) override;
    // Runs every step due within the next ms, in time order (ties in planning order).
    void vorspulen(int ms);
    int jetzt() const { return jetzt_; }
    std::size_t ausstehend() const { return schritte_.size(); }

private:
    struct Schritt {
        int faellig;
        quint64 reihenfolge;
        QPointer<QObject> kontext;
        bool hatteKontext;
        std::function<void()> fn;
    };
    std::vector<Schritt> schritte_;
    int jetzt_ = 0;
    quint64 zaehler_ = 0;
};
