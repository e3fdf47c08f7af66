#pragma once

#include "Gegenstellen/HttpGegenstelle.h"

#include <QStringList>

// The Anthropic Messages interface on loopback: POST <basis>/messages and GET <basis>/models.
class AnthropicGegenstelle : public QObject {
    Q_OBJECT
public:
    explicit AnthropicGegenstelle(QObject* parent = nullptr);

    HttpGegenstelle& http() { return http_; }
    QString basisURL() const { return http_.basis() + QStringLiteral("/v1"); }

    QString antwort = QStringLiteral("Hallo Welt.");
    QStringList modelle = {QStringLiteral("claude-b"), QStringLiteral("claude-a")};

private:
    HttpGegenstelle http_;
};
