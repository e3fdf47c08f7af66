// A loopback HTTP/2 server over TLS (node's http2) that stops taking streams the way servers
// do, on a connection it has answered on before: "goaway" answers the next stream with
// GOAWAY(NO_ERROR, last stream answered), which leaves that stream unprocessed; "abgewiesen"
// resets it with REFUSED_STREAM (and takes the one after). Every other stream gets
// 200 "gut" once its body is in, a chat completion a whole event stream. It reports each stream on
// stdout, "angenommen|verworfen| abgewiesen <path> <body bytes>", after "port <n>" at the start,
// and ends with its stdin.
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
server.on('stream', (stream, kopf) => {
    const session = stream.session;
    const pfad = kopf[':path'];
    stream.on('error', () => {});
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
    let bytes = 0;
    stream.on('data', (stueck) => { bytes += stueck.length; });
    stream.on('end', () => {
        melde('angenommen', pfad, bytes);
        session.zuletztBeantwortet = stream.id;
        if (pfad.endsWith('/chat/completions')) {
            stream.respond({':status' : 200, 'content-type' : 'text/event-stream'});
            stream.end(strom);
            return;
        }
        stream.respond({':status' : 200, 'content-type' : 'text/plain', 'content-length' : 3});
        stream.end('gut');
    });
});
// Loopback only.
server.listen(0, '127.0.0.1', () => process.stdout.write(`port ${server.address().port}\n`));
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
