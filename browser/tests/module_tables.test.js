// The library's tables of cases, as write_case_tables writes them with the
// native library's results (LINKCODER_CASE_TABLES), run through the module.
const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const util = require('node:util');
const { loadModule, hex, fromHex } = require('./module_fixture.js');

const tables = JSON.parse(fs.readFileSync(process.env.LINKCODER_CASE_TABLES, 'utf8'));
let linkcoder;
before(async () => {
  linkcoder = (await loadModule()).bytes;
});

// The rows whose module result differs from the native one, each with both.
function eachRow(rows, moduleResult, nativeResult) {
  assert.ok(rows.length > 0);
  const differing = rows
    .map((row) => ({ row, module: moduleResult(row), native: nativeResult(row) }))
    .filter((each) => !util.isDeepStrictEqual(each.module, each.native));
  assert.deepEqual(differing, []);
}

test('decodes every link of the link-scheme tables as the native library does', () => {
  eachRow(
    tables.decode,
    (row) => {
      const got = linkcoder.decodeLink(row.scheme, fromHex(row.link));
      return [got.status, got.message, got.bytes ? hex(got.bytes) : ''];
    },
    (row) => [row.status, row.message, row.bytes],
  );
});

test('encodes every address of the link-scheme tables as the native library does', () => {
  eachRow(
    tables.encode,
    (row) => linkcoder.encodeLink(row.scheme, fromHex(row.address)),
    (row) => row.link,
  );
});

test('writes typed text as the bytes the native library writes', () => {
  eachRow(
    tables.addressBytes,
    (row) => {
      const got = linkcoder.addressBytes(fromHex(row.text));
      return [hex(got.bytes), got.exact];
    },
    (row) => [row.bytes, row.exact],
  );
  eachRow(
    tables.linkBytes,
    (row) => hex(linkcoder.linkBytes(fromHex(row.text))),
    (row) => row.bytes,
  );
});

test('reads every address of the names tables as the native library does', () => {
  eachRow(
    tables.addressText,
    (row) => {
      const got = linkcoder.addressText(fromHex(row.bytes));
      return [hex(got.text), got.exact];
    },
    (row) => [row.text, row.exact],
  );
});

test('takes file names and writes printable addresses as the native library does', () => {
  eachRow(
    tables.fileName,
    (row) => hex(linkcoder.fileName(fromHex(row.address))),
    (row) => row.name,
  );
  eachRow(
    tables.printable,
    (row) => hex(linkcoder.printableAddress(fromHex(row.address))),
    (row) => row.text,
  );
});

test('finds the links of the finder tables where the native finder does', () => {
  eachRow(
    tables.find,
    (row) => linkcoder.scanText(fromHex(row.text)).map(({ found, line, column }) => ({ link: found, line, column })),
    (row) => row.links,
  );
});

test('finds and decodes many links at once as one by one', async () => {
  const { loadModule: load } = require('./module_fixture.js');
  const wrapped = await load();
  const texts = [...tables.find.map((row) => fromHex(row.text)), ...tables.decode.map((row) => fromHex(row.link))];
  const text = Buffer.concat(texts.flatMap((bytes) => [bytes, Buffer.from('\n')])).toString();
  const fields = ({ line, status, message, link, address, fileName }) =>
    ({ line, status, message, link, address: address ?? '', fileName: fileName ?? '' });
  assert.deepEqual(wrapped.scanMany(text).map(fields), wrapped.scan(text).map(fields));
});
