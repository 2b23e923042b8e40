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

const kTooLong = '此链接无法解密：链接超过 1 MiB，真实的链接没有这么长';

// pageLinks's records, as the content script reads them.
function pageLinks(wrapped, texts) {
  const index = texts.map(({ kind, text }) => kind + text.length).join('');
  const fields = wrapped.pageLinks(texts.map(({ text }) => text).join(''), index).split('\x7F');
  assert.equal(fields.pop(), '');
  assert.equal(fields.length % 7, 0);
  const records = [];
  while (fields.length > 0) {
    const [number, start, end, gives, address, fileName, failure] = fields.splice(0, 7);
    records.push({ number: Number(number), link: texts[number].text.slice(start, end), gives, address, fileName, failure });
  }
  return records;
}

test('finds and decodes the links of many texts at once as one by one', async () => {
  const { loadModule: load } = require('./module_fixture.js');
  const wrapped = await load();
  const texts = [...tables.find.map((row) => fromHex(row.text)), ...tables.decode.map((row) => fromHex(row.link))]
    .map((bytes) => ({ kind: 't', text: Buffer.from(bytes).toString() }));
  const expected = texts.flatMap(({ text }, number) =>
    wrapped.scan(text).map((found) => ({
      number,
      link: found.found,
      gives: found.status !== 'decoded' ? 'f' : found.download ? 'd' : 'n',
      address: found.address ?? '',
      fileName: found.fileName ?? '',
      failure: found.status === 'tooLong' ? kTooLong : found.status !== 'decoded' ? '此链接无法解密：' : '',
    })),
  );
  assert.ok(expected.length > 100);
  // Each failure's detail is the library's; here only that there is one.
  const got = pageLinks(wrapped, texts).map((record) =>
    record.gives === 'f' && record.failure !== kTooLong ? { ...record, failure: record.failure.slice(0, 8) } : record,
  );
  assert.deepEqual(got, expected);
});

test('reads the names of a page\'s texts together as the native scan reads a page', async () => {
  const { loadModule: load } = require('./module_fixture.js');
  const wrapped = await load();
  const utf8 = (text) => Buffer.from(text).toString('hex');
  for (const page of tables.pages) {
    // Each link a text of its own, an href: the page is all of them.
    const got = pageLinks(wrapped, page.links.map((text) => ({ kind: 'h', text })));
    assert.deepEqual(
      got.map(({ address, fileName }) => ({ address: utf8(address), fileName: utf8(fileName) })),
      page.shown,
      page.name,
    );
  }
});

test('reads each kind of a page\'s texts as it says', async () => {
  const { loadModule: load } = require('./module_fixture.js');
  const wrapped = await load();
  const a = 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==';
  const b = 'qqdl://aHR0cDovL2V4YW1wbGUuY29tL2IuemlwPw==';
  const cases = [
    // An href gives its first link; a text all of them, where they stand in UTF-16 code units.
    [{ kind: 'h', text: `http://jump.example/?to=${a}&or=${b}` }, [a]],
    [{ kind: 't', text: `𝌆下载：${a}，𝌆${b}` }, [a, b]],
    // Another attribute gives a link only when it is all of it but white space.
    [{ kind: 'a', text: ` ${a}\n` }, [a]],
    [{ kind: 'a', text: `see ${a}` }, []],
    // Only a text's start was sent: the link that runs to its end is too long.
    [{ kind: 'T', text: `${b} ${a.slice(0, 30)}` }, [b, a.slice(0, 30)]],
  ];
  for (const [text, links] of cases) {
    assert.deepEqual(pageLinks(wrapped, [text]).map((record) => record.link), links, text.text);
  }
  const [, cut] = pageLinks(wrapped, [cases[4][0]]);
  assert.deepEqual([cut.gives, cut.failure], ['f', kTooLong]);
  // A link a page cut is never decoded from its first part, and says where it is cut.
  const [zeroWidth] = pageLinks(wrapped, [{ kind: 'h', text: 'qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29\u200BtL2EuemlwCg==' }]);
  assert.deepEqual([zeroWidth.gives, zeroWidth.address, zeroWidth.failure], ['f', '', '此链接无法解密：链接在第 35 个字符处被 U+200B 截断']);
  // A file name's line breaks never reach a title.
  const forged = linkcoder.encodeLink('thunder', Buffer.from('http://example.com/a.zip%0D%0A真实地址：x'));
  assert.equal(pageLinks(wrapped, [{ kind: 'h', text: forged }])[0].fileName, 'a.zip%0D%0A真实地址：x');
});

test('names a download as both browsers take it', async () => {
  const { loadModule: load } = require('./module_fixture.js');
  const wrapped = await load();
  const cases = [
    ['功夫.rmvb', '功夫.rmvb'],
    ['.hidden', '_hidden'],
    ['a:b?.zip', 'a_b_.zip'],
    ['~a.zip~', 'a.zip'],
    ['a.zip ', 'a.zip'],
    ['\u3000电影.mkv\u00A0', '电影.mkv'],
    ['50%25.zip', '50_25.zip'],
    ['..', 'download'],
    ['', ''],
  ];
  for (const [fileName, name] of cases) assert.equal(wrapped.downloadName(fileName), name, fileName);
});
