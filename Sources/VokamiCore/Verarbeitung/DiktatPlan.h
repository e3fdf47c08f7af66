#pragma once

#include <QString>

// What a transcript becomes, as the transcript router decides it.
class DiktatPlan {
public:
    enum class Art {
        cleanup,   // clean up with the chat model, then insert
        direkt,    // insert unchanged
        edit,      // apply the spoken instruction to the selection
        aktion,    // hand the instruction to the agent
        verwerfen, // insert nothing
    };

    static DiktatPlan cleanup(QString roh) { return DiktatPlan(Art::cleanup, std::move(roh)); }
    static DiktatPlan direkt(QString roh) { return DiktatPlan(Art::direkt, std::move(roh)); }
    static DiktatPlan edit(QString anweisung, QString markiert) {
        return DiktatPlan(Art::edit, std::move(anweisung), std::move(markiert));
    }
    static DiktatPlan aktion(QString roh) { return DiktatPlan(Art::aktion, std::move(roh)); }
    static DiktatPlan verwerfen() { return DiktatPlan(Art::verwerfen); }

    Art art() const { return art_; }
    // The raw transcript (cleanup, direkt, aktion) or the instruction (edit); empty for
    // verwerfen.
    const QString& text() const { return text_; }
    const QString& anweisung() const { return text_; }
    // The trimmed selection (edit only).
    const QString& markiert() const { return markiert_; }

    friend bool operator==(const DiktatPlan&, const DiktatPlan&) = default;

private:
    explicit DiktatPlan(Art art, QString text = {}, QString markiert = {})
        : art_(art)
        , text_(std::move(text))
        , markiert_(std::move(markiert)) {}

    Art art_;
    QString text_;
    QString markiert_;
};
