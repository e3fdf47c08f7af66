// Ends its application while a request of the shared network manager is still receiving:
// a peer on a thread of its own streams an endless answer and keeps writing through the
// application's teardown. Exits 0 once everything is gone; a fault in the teardown ends it
// otherwise.
#include "VokamiCore/Netz/HttpTor.h"

#include <QCoreApplication>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Reads the request head, then writes an answer that never ends until `halt`.
void strome(int lauscher, const std::atomic<bool>& halt) {
    const int v = ::accept(lauscher, nullptr, nullptr);
    if (v < 0) return;
    char puffer[4096];
    std::string kopf;
    while (kopf.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(v, puffer, sizeof puffer);
        if (n <= 0) break;
        kopf.append(puffer, static_cast<std::size_t>(n));
    }
    const char antwort[] = "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n";
    bool offen = ::send(v, antwort, sizeof antwort - 1, MSG_NOSIGNAL) > 0;
    std::memset(puffer, 'x', sizeof puffer);
    while (offen && !halt) {
        offen = ::send(v, puffer, sizeof puffer, MSG_NOSIGNAL) > 0;
        ::usleep(100);
    }
    ::close(v);
}

} // namespace

int main(int argc, char** argv) {
    const int lauscher = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    if (lauscher < 0 || ::bind(lauscher, reinterpret_cast<sockaddr*>(&adresse), laenge) != 0 ||
        ::listen(lauscher, 1) != 0 ||
        ::getsockname(lauscher, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0)
        return 2;
    std::atomic<bool> halt{false};
    std::thread gegenstelle(strome, lauscher, std::cref(halt));
    {
        QCoreApplication app(argc, argv);
        HttpAnfrage anfrage;
        anfrage.netz.setUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/endlos").arg(ntohs(adresse.sin_port))));
        HttpTor::feuere(anfrage, {.fristMs = 60000, .maxBytes = qint64(1) << 30});
        QTimer::singleShot(50, &app, &QCoreApplication::quit);
        app.exec();
    }
    halt = true;
    ::shutdown(lauscher, SHUT_RDWR);
    gegenstelle.join();
    ::close(lauscher);
    return 0;
}
