#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class QNetworkAccessManager;

// The model ids a provider lists, for the settings window's choice.
namespace OpenRouterModelle {
// Sorted ids of "<baseURL>/models"; empty on any failure. Never throws.
QCoro::Task<QStringList> lade(QString baseURL, QString key, bool anthropic, int zeitlimitMs = 20000,
                              QNetworkAccessManager* session = nullptr);
} // namespace OpenRouterModelle
