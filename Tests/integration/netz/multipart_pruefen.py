#!/usr/bin/env python3
"""Reads a multipart/form-data body with Python's own email parser and prints its parts
as JSON: an independent check of the bodies the uploader builds."""
import hashlib
import json
import sys
from email import policy
from email.parser import BytesParser


def main():
    koerper_pfad, grenze = sys.argv[1], sys.argv[2]
    with open(koerper_pfad, "rb") as f:
        koerper = f.read()
    kopf = b"Content-Type: multipart/form-data; boundary=" + grenze.encode() + b"\r\n\r\n"
    nachricht = BytesParser(policy=policy.HTTP).parsebytes(kopf + koerper)
    if not nachricht.is_multipart() or nachricht.defects:
        print(json.dumps({"fehler": [str(d) for d in nachricht.defects]}))
        return 1
    teile = []
    for teil in nachricht.iter_parts():
        daten = teil.get_payload(decode=True)
        eintrag = {
            "name": teil.get_param("name", header="content-disposition"),
            "dateiname": teil.get_filename(),
            "typ": teil.get_content_type() if teil.get("content-type") else None,
            "laenge": len(daten),
            "sha256": hashlib.sha256(daten).hexdigest(),
        }
        if eintrag["dateiname"] is None:
            eintrag["text"] = daten.decode("utf-8")
        teile.append(eintrag)
    print(json.dumps({"teile": teile}, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
