#pragma once

#include "Plattform/Unix/Kernort.h"

#include <QString>

// Paths looked up the way the kernel looks them up, with descriptors: every folder on the
// way is opened (openat, O_PATH | O_NOFOLLOW) relative to the one before it, a link's
// target is read from the opened link and walked in its place, and ".." steps up from the
// folder really reached. At most 40 links in one lookup, as the kernel allows; beyond that
// the lookup fails with ELOOP and nothing is resolved. The resulting path is what
// /proc/self/fd says of the opened folder. Relative paths start at the current folder.
// The result holds the entry itself open when it exists, and what every folder and link
// on the way was (device and inode), for checks by identity.
namespace Kernpfad {

inline constexpr int verweisGrenze = 40;

// The entry itself: a link at the end stays the link (as renaming or removing sees it).
Kernort eintrag(const QString& pfad);
// What opening the path reaches: links at the end are followed as well; where the last
// one leads to a missing name, that name in its folder.
Kernort ziel(const QString& pfad);
// A folder entry opened as a folder (O_PATH); closed when it is none.
Deskriptor alsOrdner(const Kernort& ort);

// The resolved path as text, for places that may not exist yet: looked up as far as the
// folders exist, the rest appended as written ("." and ".." taken textually there). The
// path unchanged when the lookup fails otherwise.
QString text(const QString& pfad, bool letztenFolgen);

// The path of an open descriptor as the kernel names it; empty when it has none (deleted,
// out of reach).
QString pfadVon(int fd);
// A name in a folder given by its path.
QString verbinde(const QString& ordner, const QString& name);

} // namespace Kernpfad
