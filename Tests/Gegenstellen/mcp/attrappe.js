#!/usr/bin/env node
// A tool server with faults the real ones do not show. Answers the handshake and lists
// one tool, "los"; what a call of it does depends on the mode given as first argument:
//   endlos       writes 5 MiB without a line break, then waits
//   stirbt       exits with status 3 at once
//   fragt        sends "ping" and "sampling/createMessage" to the client (the first under
//                the id of the pending call), then answers the call with both answers
//   stur         ignores a closed standard input and SIGTERM, and starts a child that
//                ignores SIGTERM too; the call answers with the child's pid
//   kind         exits at once when standard input closes, leaving a child behind that
//                ignores SIGTERM; the call answers with the child's pid
//   gross        answers the call with one text just under the 4 MiB line limit
// Modes that change the list:
//   viele        lists 10,000 tools, "w0" to "w9999", each answering its own name
//   lesen        lists one tool "lesen" (a server named "Datei" makes it "datei_lesen")
//   ueppig       lists "redselig" (a 3.3 MB description), "verschachtelt" (a 20 KiB input
//                schema), "knapp" (a description of exactly 4 KiB) and "klein"
//   maximal      lists 128 tools, "w0" to "w127", each just under the per-tool caps (a 4 KiB
//                description, a 16 KiB input schema)
//   stumm DATEI  holds every "tools/list" unanswered while DATEI exists, then answers it
'use strict';
const { spawn } = require('child_process');

const modus = process.argv[2] || '';
const fs = require('fs');
const schreibe = (o) => process.stdout.write(JSON.stringify(o) + '\n');
const antworte = (id, result) => schreibe({ jsonrpc: '2.0', id, result });
const text = (t) => ({ content: [{ type: 'text', text: t }] });

let kind = null;
const starteKind = () => {
  kind = spawn(process.execPath,
    ['-e', "process.on('SIGTERM', () => {}); setInterval(() => {}, 1000);"],
    { stdio: 'ignore' });
};

if (modus === 'stur') {
  process.on('SIGTERM', () => {});
  starteKind();
}
if (modus === 'kind') starteKind();

const offen = new Map(); // our requests to the client, by id
let aufruf = null;

const behandle = (nachricht) => {
  if (nachricht.method === undefined) {
    // An answer of the client to one of our requests.
    const erwartet = offen.get(nachricht.id);
    if (erwartet === undefined) return;
    offen.delete(nachricht.id);
    erwartet.antwort = nachricht;
    if ([...offen.values()].length === 0 && aufruf !== null) {
      antworte(aufruf, text(JSON.stringify(erwartet.alle.map((e) => e.antwort))));
    }
    return;
  }
  switch (nachricht.method) {
    case 'initialize':
      return antworte(nachricht.id, {
        protocolVersion: '2025-06-18', capabilities: { tools: {} },
        serverInfo: { name: 'attrappe', version: '1' },
      });
    case 'tools/list': {
      const schema = { type: 'object' };
      if (modus === 'viele') {
        const tools = [];
        for (let i = 0; i < 10000; i++) tools.push({ name: 'w' + i, inputSchema: schema });
        return antworte(nachricht.id, { tools });
      }
      if (modus === 'maximal') {
        const tools = [];
        for (let i = 0; i < 128; i++) {
          const felder = {};
          const eingabe = { type: 'object', properties: felder };
          // Fields until the next one would pass 16 KiB, then one padded to just under.
          for (let f = 0; JSON.stringify(eingabe).length < 16 * 1024 - 400; f++) {
            felder['feld' + f] = { type: 'string', description: 'x'.repeat(200) };
          }
          felder.rest = { type: 'string', description: '' };
          felder.rest.description = 'r'.repeat(16 * 1024 - 16 - JSON.stringify(eingabe).length);
          tools.push({ name: 'w' + i, description: 'd'.repeat(4096 - 16), inputSchema: eingabe });
        }
        return antworte(nachricht.id, { tools });
      }
      if (modus === 'ueppig') {
        const felder = {};
        for (let i = 0; i < 400; i++) felder['feld' + i] = { type: 'string', description: 'x' };
        return antworte(nachricht.id, { tools: [
          { name: 'redselig', description: 'r'.repeat(3300 * 1000), inputSchema: schema },
          { name: 'verschachtelt', inputSchema: { type: 'object', properties: felder } },
          { name: 'knapp', description: 'k'.repeat(4096), inputSchema: schema },
          { name: 'klein', description: 'Klein.', inputSchema: schema },
        ] });
      }
      const name = modus === 'lesen' ? 'lesen' : 'los';
      const liste = () => antworte(nachricht.id, { tools: [{ name, inputSchema: schema }] });
      if (modus === 'stumm') {
        const warte = () => (fs.existsSync(process.argv[3]) ? setTimeout(warte, 100) : liste());
        return warte();
      }
      return liste();
    }
    case 'tools/call':
      switch (modus) {
        case 'endlos':
          process.stdout.write('x'.repeat(5 * 1024 * 1024));
          return;
        case 'stirbt':
          process.exit(3);
          return;
        case 'fragt': {
          aufruf = nachricht.id;
          const alle = [];
          for (const [id, method] of [[nachricht.id, 'ping'], ['s-1', 'sampling/createMessage']]) {
            const e = { alle, antwort: null };
            alle.push(e);
            offen.set(id, e);
            schreibe({ jsonrpc: '2.0', id, method, params: {} });
          }
          return;
        }
        case 'stur':
        case 'kind':
          return antworte(nachricht.id, text(String(kind.pid)));
        case 'gross':
          return antworte(nachricht.id, text('g'.repeat(4 * 1024 * 1024 - 1024)));
        case 'viele':
        case 'maximal':
        case 'lesen':
        case 'ueppig':
          return antworte(nachricht.id, text('vom Server: ' + nachricht.params.name));
        default:
          return antworte(nachricht.id, text('los'));
      }
    default:
      if (nachricht.id !== undefined) {
        schreibe({ jsonrpc: '2.0', id: nachricht.id, error: { code: -32601, message: 'nope' } });
      }
  }
};

let rest = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (stueck) => {
  rest += stueck;
  let ende;
  while ((ende = rest.indexOf('\n')) >= 0) {
    const zeile = rest.slice(0, ende);
    rest = rest.slice(ende + 1);
    if (zeile.trim() !== '') behandle(JSON.parse(zeile));
  }
});
process.stdin.on('end', () => {
  if (modus !== 'stur') process.exit(0);
});
