// A loopback HTTP/2 server over TLS (node's http2) that stops taking streams the way servers
// do, on a connection it has answered on before: "goaway" answers the next stream with
// GOAWAY(NO_ERROR, last stream answered), which leaves that stream unprocessed; "abgewiesen"
// resets it with REFUSED_STREAM (and takes the one after). "goawayMitten" does it while a
// stream still runs: it holds the first stream of a connection, answers the next one there with
// GOAWAY(NO_ERROR, the held one), and answers the held one (then closes its connection) only
// when a line "frei" comes on stdin. "immerAbgewiesen" refuses every stream.
// Every other stream gets 200 "gut" once its body is in, a chat completion a whole event
// stream. It reports each stream on stdout, "angenommen|verworfen|abgewiesen|gehalten <path>
// <body bytes>", after "port <n>" at the start, and ends with its stdin.
'use strict';
const fs = require('node:fs');
const http2 = require('node:http2');

const [art, schluessel, zertifikat] = process.argv.slice(2);
const {NGHTTP2_NO_ERROR, NGHTTP2_REFUSED_STREAM} = http2.constants;

const strom = 'data: {"choices":[{"delta":{"content":"Gut."},"finish_reason":null}]}\n\n' +
              'data: {"choices":[{"delta":{},"finish_reason":"stop"}]}\n\ndata: [DONE]\n\n';
const melde = (was, pfad, bytes) => process.stdout.write(`${was} ${pfad} ${bytes}\n`);

const server = http2.createSecureServer({
    key : fs.readFileSync(schluessel),
    cert : fs.readFileSync(zertifikat),
});
server.on('session', (session) => {
    session.on('error', () => {});
    session.zuletztBeantwortet = 0; // the id of the last stream answered, 0: none yet
    session.zuletztAbgewiesen = false;
});
// goawayMitten: the connection that sent its GOAWAY while holding a stream, until that is
// answered.
let wartend = null;

// Reads the stream's body, then `fertig(bytes)`.
const lies = (stream, fertig) => {
    let bytes = 0;
    stream.on('data', (stueck) => { bytes += stueck.length; });
    stream.on('end', () => fertig(bytes));
};

const antworte = (stream, pfad, bytes) => {
    melde('angenommen', pfad, bytes);
    stream.session.zuletztBeantwortet = stream.id;
    if (pfad.endsWith('/chat/completions')) {
        stream.respond({':status' : 200, 'content-type' : 'text/event-stream'});
        stream.end(strom);
        return;
    }
    stream.respond({':status' : 200, 'content-type' : 'text/plain', 'content-length' : 3});
    stream.end('gut');
};

const beantworte = (stream, pfad) => lies(stream, (bytes) => antworte(stream, pfad, bytes));

// goawayMitten: answers the held stream once it is free and its body is in, then closes its
// connection.
const antworteGehaltenem = (gehalten) => {
    if (!gehalten.frei || gehalten.bytes === null) return;
    antworte(gehalten.stream, gehalten.pfad, gehalten.bytes);
    gehalten.stream.session.close();
};

server.on('stream', (stream, kopf) => {
    const session = stream.session;
    const pfad = kopf[':path'];
    stream.on('error', () => {});
    if (art === 'immerAbgewiesen') {
        melde('abgewiesen', pfad, 0);
        stream.close(NGHTTP2_REFUSED_STREAM);
        return;
    }
    if (art === 'goawayMitten') {
        if (session.gehalten && session !== wartend) {
            melde('verworfen', pfad, 0);
            session.goaway(NGHTTP2_NO_ERROR, session.gehalten.stream.id);
            wartend = session;
            return;
        }
        if (!wartend) {
            const gehalten = {stream, pfad, bytes : null, frei : false};
            session.gehalten = gehalten;
            melde('gehalten', pfad, 0);
            lies(stream, (bytes) => {
                gehalten.bytes = bytes;
                antworteGehaltenem(gehalten);
            });
            return;
        }
        beantworte(stream, pfad);
        return;
    }
    const wiederGenutzt = session.zuletztBeantwortet > 0;
    if (art === 'goaway' && wiederGenutzt) {
        melde('verworfen', pfad, 0);
        session.goaway(NGHTTP2_NO_ERROR, session.zuletztBeantwortet);
        return;
    }
    if (art === 'abgewiesen' && wiederGenutzt && !session.zuletztAbgewiesen) {
        session.zuletztAbgewiesen = true;
        melde('abgewiesen', pfad, 0);
        stream.close(NGHTTP2_REFUSED_STREAM);
        return;
    }
    session.zuletztAbgewiesen = false;
    beantworte(stream, pfad);
});
// Loopback only.
server.listen(0, '127.0.0.1', () => process.stdout.write(`port ${server.address().port}\n`));
process.stdin.on('data', (zeilen) => {
    if (!zeilen.toString().includes('frei') || !wartend) return;
    const gehalten = wartend.gehalten;
    wartend = null;
    gehalten.frei = true;
    antworteGehaltenem(gehalten);
});
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
