// 100,000 random links, real and damaged, through the module and through the
// built linkcoder-cli (LINKCODER_CLI): `scan --format json` for the finder,
// `decode` for each link alone. Both must give the same addresses, file
// names and failures; linkcoder-cli speaks Chinese, as the module does, so
// that its messages are the module's, byte for byte (decode's before the
// detail that the command line writes after them, after ": ").
const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { loadModule } = require('./module_fixture.js');

const kLinks = 100000;

// A small seeded generator (mulberry32), so that a failure comes back.
function random(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function links(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const bytes = (count, low, high) =>
    Array.from({ length: count }, () => low + Math.floor(next() * (high - low + 1)));
  const ascii = (count) => String.fromCharCode(...bytes(count, 0x61, 0x7a));
  // Addresses of the kinds pages carry: ASCII, GBK names, UTF-8 names, any bytes.
  const addresses = [
    () => Buffer.from(`http://dl.${ascii(5)}.com/${ascii(1 + (next() * 20) | 0)}.zip`),
    () => Buffer.concat([Buffer.from('http://a.cn/'), Buffer.from(bytes(2 * (1 + ((next() * 4) | 0)), 0xb0, 0xf7)), Buffer.from('.rar')]),
    () => Buffer.from(`ftp://f.example/${pick(['电影', 'Москва', 'café', '音乐', '😀'])}${ascii(3)}.mkv`),
    () => Buffer.from(bytes((next() * 40) | 0, 0, 255)),
    () => Buffer.from(`ed2k://|file|${pick(['a b', '字幕', '%E5%AD%97'])}.srt|12|ABCDEF|/`),
  ];
  const schemes = ['thunder', 'flashget', 'qqdl'];
  const payloadCharacters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=&-_%';
  const damages = [
    (link) => link,
    (link) => link,
    (link) => link.replace(/^[a-z]+/i, (name) => pick([name.toUpperCase(), name.toLowerCase(), name])),
    (link) => link.replace(/&[a-z0-9]*$/i, pick(['', '&1926', '&abc', '&', '&a b'])),
    (link) => {
      const at = 7 + Math.floor(next() * (link.length - 7));
      return link.slice(0, at) + pick([...payloadCharacters]) + link.slice(at + 1);
    },
    (link) => link.slice(0, link.length - 1 - Math.floor(next() * 3)),
    (link) => link.replace(/=+$/, ''),
  ];
  return (linkcoder) =>
    Array.from({ length: kLinks }, () =>
      pick(damages)(linkcoder.encodeLink(pick(schemes), pick(addresses)())),
    );
}

let linkcoder;
let lines;
let file;
before(async () => {
  linkcoder = await loadModule();
  lines = links(random(19))(linkcoder.bytes);
  file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'linkcoder-')), 'links.txt');
  fs.writeFileSync(file, lines.join('\n') + '\n');
});

// A message of linkcoder-cli's without the detail after it, which the
// module's decode does not give.
const withoutDetail = (message) => message.split(': ')[0];

// linkcoder-cli's output and messages (in Chinese), whatever its status.
function cli(args, input) {
  const options = {
    input,
    stdio: 'pipe',
    maxBuffer: 1 << 30,
    env: { ...process.env, LC_ALL: 'C.UTF-8', LANGUAGE: 'zh_CN' },
  };
  try {
    return { out: execFileSync(process.env.LINKCODER_CLI, args, options).toString(), err: '' };
  } catch (error) {
    return { out: error.stdout.toString(), err: error.stderr.toString() };
  }
}

test('scan finds and decodes the same links in the same places', () => {
  const { out, err } = cli(['scan', '--format', 'json', file]);
  const native = [
    ...out.split('\n').filter(Boolean).map((line) => {
      const link = JSON.parse(line);
      return [link.line, link.column, link.link, link.scheme, link.address, link.file_name];
    }),
    ...err.split('\n').filter(Boolean).map((line) => {
      const [, where, column, message] = line.match(/: 第 (\d+) 行第 (\d+) 列: (.*)$/);
      return [Number(where), Number(column), message];
    }),
  ].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const found = linkcoder.scan(fs.readFileSync(file, 'utf8')).map((link) => {
    if (link.status !== 'decoded') {
      return [link.line, link.column, [link.message, link.detail].filter(Boolean).join(': ')];
    }
    return [link.line, link.column, link.link, link.scheme, link.address, link.fileName];
  });
  assert.ok(found.length > kLinks * 0.9);
  assert.deepEqual(found, native);
});

test('decode gives each link the same address or the same message', () => {
  const { out, err } = cli(['decode'], fs.readFileSync(file));
  const messages = new Map(
    err.split('\n').filter(Boolean).map((line) => {
      const [, number, message] = line.match(/: 第 (\d+) 行: (.*)$/);
      return [Number(number), withoutDetail(message)];
    }),
  );
  const written = out.split('\n');
  lines.forEach((link, index) => {
    const module = linkcoder.decode(link);
    const message = messages.get(index + 1);
    if (message === undefined) {
      assert.deepEqual([module.status, module.addressLine], ['decoded', written[index]], link);
    } else if (message.startsWith('地址')) {
      // Decoded, but one line of text cannot show it.
      assert.equal(module.status, 'decoded', link);
    } else {
      assert.deepEqual([module.status, module.message], [module.status, message], link);
      assert.notEqual(module.status, 'decoded', link);
    }
  });
});
