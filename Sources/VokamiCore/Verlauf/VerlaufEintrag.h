#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One result in the history: a dictation or voice edit ("Diktat") or an action ("Aktion").
struct VerlaufEintrag {
    QUuid id;
    QDateTime datum;
    QString art;
    QString text;
    std::optional<QString> gesagt; // what the user said, when the caller has it

    // A new entry with a random id and the current date; the values are taken as given.
    static VerlaufEintrag neu(const QString& art, const QString& text,
                              const std::optional<QString>& gesagt);

    // {"id","datum","art","text"[,"gesagt"]}; "gesagt" only when present.
    QJsonValue alsJson() const;
    // nullopt when a required field is missing or of the wrong type.
    static std::optional<VerlaufEintrag> ausJson(const QJsonValue& wert);

    bool operator==(const VerlaufEintrag&) const = default;
};
