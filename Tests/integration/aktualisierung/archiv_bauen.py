#!/usr/bin/env python3
"""Builds update archives for the tests, good and hostile, signed with the openssl CLI.

archiv_bauen.py FALL VERSION ARCHIV_PEM RELEASE_PEM AUSGABE_ORDNER [PROGRAMM]
Writes AUSGABE_ORDNER/vokami.zip and AUSGABE_ORDNER/sig (Base64 of the archive signature).
"""
import base64
import hashlib
import io
import json
import os
import stat
import subprocess
import sys
import tempfile
import zipfile

fall, version, archiv_pem, release_pem, ausgabe = sys.argv[1:6]
programm = open(sys.argv[6], "rb").read() if len(sys.argv) > 6 else b"#!/bin/sh\nexit 0\n"
readme = b"Vokami\n" * 10


def signiere(pem, daten):
    with tempfile.NamedTemporaryFile(dir=ausgabe) as f:
        f.write(daten)
        f.flush()
        return subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", pem, "-in", f.name],
                              check=True, capture_output=True).stdout


def eintrag(pfad, daten, modus="0644"):
    return {"path": pfad, "size": len(daten), "sha256": hashlib.sha256(daten).hexdigest(), "mode": modus}


# (name, bytes, unix mode bits with type) in archive order
dateien = [("bin/vokami", programm, 0o100755), ("share/readme.txt", readme, 0o100644)]
liste = [eintrag("bin/vokami", programm, "0755"), eintrag("share/readme.txt", readme)]
plattform = "linux-x86_64"
manifest_version = version
manifest_schluessel = release_pem
archiv_schluessel = archiv_pem

if fall == "punktpunkt":
    dateien.append(("../x", b"x", 0o100644)); liste.append(eintrag("../x", b"x"))
elif fall == "absolut":
    dateien.append(("/tmp/vokami-absolut", b"x", 0o100644)); liste.append(eintrag("/tmp/vokami-absolut", b"x"))
elif fall == "backslash":
    dateien.append(("bin\\x", b"x", 0o100644)); liste.append(eintrag("bin\\x", b"x"))
elif fall == "symlink":
    dateien.append(("share/link", b"/etc/passwd", 0o120777)); liste.append(eintrag("share/link", b"/etc/passwd"))
elif fall == "doppelt":
    dateien.append(("bin/vokami", b"#!/bin/sh\necho boese\n", 0o100755))
elif fall == "ungelistet":
    dateien.append(("share/extra.txt", b"extra", 0o100644))
elif fall == "fehlend":
    liste.append(eintrag("share/fehlt.txt", b"fehlt"))
elif fall == "hash":
    liste[1]["sha256"] = hashlib.sha256(b"anders").hexdigest()
elif fall == "groesse":
    liste[1]["size"] = len(readme) + 1
elif fall == "plattform":
    plattform = "linux-aarch64"
elif fall == "downgrade":
    manifest_version = "0.9.0"
elif fall == "manifestsig":
    manifest_schluessel = archiv_pem
elif fall == "archivsig":
    archiv_schluessel = release_pem
elif fall == "ohne_programm":
    dateien = dateien[1:]; liste = liste[1:]
elif fall not in ("gut", "abgeschnitten"):
    sys.exit("unbekannter Fall " + fall)

manifest = json.dumps({"platform": plattform, "version": manifest_version, "files": liste},
                      sort_keys=True).encode()
manifest_sig = base64.b64encode(signiere(manifest_schluessel, manifest))

puffer = io.BytesIO()
with zipfile.ZipFile(puffer, "w", zipfile.ZIP_DEFLATED) as z:
    import warnings
    warnings.simplefilter("ignore")  # duplicate names are the point of one case
    for name, daten in (("vokami-manifest.json", manifest), ("vokami-manifest.sig", manifest_sig)):
        info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, daten)
    for name, daten, modus in dateien:
        info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
        info.external_attr = modus << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        z.writestr(info, daten)
archiv = puffer.getvalue()
if fall == "abgeschnitten":
    archiv = archiv[: len(archiv) * 2 // 3]

open(os.path.join(ausgabe, "vokami.zip"), "wb").write(archiv)
open(os.path.join(ausgabe, "sig"), "wb").write(base64.b64encode(signiere(archiv_schluessel, archiv)))
