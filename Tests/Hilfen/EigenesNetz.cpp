#include "Hilfen/EigenesNetz.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace EigenesNetz {

QString betrete() {
    const auto fehler = [](const char* schritt) {
        return QString::fromLatin1(schritt) + QStringLiteral(": ") +
               QString::fromLocal8Bit(std::strerror(errno));
    };
    if (::unshare(CLONE_NEWNET) != 0) return fehler("unshare(CLONE_NEWNET)");
    // A new namespace has its loopback with 127.0.0.1 and ::1, but down.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return fehler("socket");
    ifreq anfrage{};
    std::strncpy(anfrage.ifr_name, "lo", IFNAMSIZ - 1);
    QString ergebnis;
    if (::ioctl(s, SIOCGIFFLAGS, &anfrage) != 0) {
        ergebnis = fehler("SIOCGIFFLAGS lo");
    } else {
        anfrage.ifr_flags = short(anfrage.ifr_flags | IFF_UP | IFF_RUNNING);
        if (::ioctl(s, SIOCSIFFLAGS, &anfrage) != 0) ergebnis = fehler("SIOCSIFFLAGS lo");
    }
    // A default route (on the loopback) makes the network look connected: the program's
    // reachability monitor reports a network without one as offline, and a dictation
    // does not start then.
    if (ergebnis.isEmpty()) {
        rtentry route{};
        for (sockaddr* a : {&route.rt_dst, &route.rt_genmask, &route.rt_gateway})
            reinterpret_cast<sockaddr_in*>(a)->sin_family = AF_INET;
        route.rt_flags = RTF_UP;
        char geraet[] = "lo";
        route.rt_dev = geraet;
        if (::ioctl(s, SIOCADDRT, &route) != 0) ergebnis = fehler("SIOCADDRT default dev lo");
    }
    ::close(s);
    return ergebnis;
}

} // namespace EigenesNetz
