#pragma once

#include <QHashFunctions>

#include <optional>

#include <sys/stat.h>

// What a file-system entry is, whatever its name: device and inode. A bind mount, a hard
// link or any other path to the same folder or file has the same one.
struct Kennung {
    dev_t geraet = 0;
    ino_t knoten = 0;

    static Kennung von(const struct stat& st) { return {st.st_dev, st.st_ino}; }
    // What an open descriptor is; nothing when it cannot be asked.
    static std::optional<Kennung> von(int fd) {
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
        return von(st);
    }
    friend bool operator==(const Kennung&, const Kennung&) = default;
};

inline size_t qHash(const Kennung& k, size_t seed = 0) {
    return qHashMulti(seed, static_cast<quint64>(k.geraet), static_cast<quint64>(k.knoten));
}
