// Which host the account token may reach for a given "proxyURL".
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Konto/AuthClient.h"

#include <gtest/gtest.h>

TEST(AuthClientProxyBasis, NurHttpsOderLoopbackBekommtDenToken) {
    const QUrl eingebaut = GroqKonfiguration::proxyBasis();
    const QString standard = eingebaut.scheme() + QStringLiteral("://") + eingebaut.host();
    struct Fall {
        const char* proxyURL;
        QString wurzel;
    };
    const Fall faelle[] = {
        {"", standard},
        {"kein url", standard},
        {"https://proxy.example.org/openai/v1", QStringLiteral("https://proxy.example.org")},
        {"https://proxy.example.org:8443/v1/", QStringLiteral("https://proxy.example.org:8443")},
        {"HTTPS://Proxy.Example.ORG", QStringLiteral("https://proxy.example.org")},
        {"https://nutzer:geheim@proxy.example.org/v1", QStringLiteral("https://proxy.example.org")},
        {"http://127.0.0.1:4711/openai/v1", QStringLiteral("http://127.0.0.1:4711")},
        {"http://localhost:8080", QStringLiteral("http://localhost:8080")},
        {"http://[::1]:9000/v1", QStringLiteral("http://[::1]:9000")},
        // Plain http to another machine would carry the token in clear.
        {"http://192.168.1.20:8080/v1", standard},
        {"http://proxy.example.org/v1", standard},
        {"ftp://proxy.example.org", standard},
        {"file:///tmp/x", standard},
        {"/nur/ein/pfad", standard},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.proxyURL);
        EXPECT_EQ(AuthClient::proxyBasis(QString::fromUtf8(f.proxyURL)).toString(), f.wurzel);
    }
}
