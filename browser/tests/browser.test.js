// The extension and the offline page in a real browser, headless: Debian's
// chromium or firefox-esr (LINKCODER_BROWSER, through drivers/), one set of
// tests for both. Pages are served here on 127.0.0.1: the GBK download page
// of the fixtures, a page that adds its links with script, hostile links, a
// download. It leaves screenshots in LINKCODER_SCREENSHOTS.
// LINKCODER_EXTENSION_DIR: build_extension.sh's output.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { loadModule } = require('./module_fixture.js');
const { driver, waitForDownloads } = require('./browser_driver.js');
const { serve, html } = require('./test_server.js');

const built = path.resolve(process.env.LINKCODER_EXTENSION_DIR);
const fixtures = path.join(__dirname, '../../tests/fixtures');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linkcoder-browser-'));
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);
const { name: browserName, launch } = driver();
const screenshot = (name) => path.join(process.env.LINKCODER_SCREENSHOTS ?? scratch, `${name}-${browserName}.png`);

let linkcoder;
let server;
let browser;

const kDownload = Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 7919) % 256));
const kGbkName = '\xB9\xA6\xB7\xF2.rmvb'; // 功夫.rmvb in code page 936
const kUtf8Name = Buffer.from('无间道.avi').toString('latin1');
const kPsName = 'PS\xC5\xAE.zip'; // PS女.zip in code page 936
// A link over 1 MiB, which no real link is.
const kHugeLink = `thunder://${'QUFB'.repeat(300000)}`;

// What a link carries is given as bytes: Latin-1 here writes each byte as itself.
const link = (address, scheme = 'thunder') => linkcoder.bytes.encodeLink(scheme, Buffer.from(address, 'latin1'));

function routes(origin) {
  const file = (request, response) => {
    response.writeHead(200, { 'content-type': 'application/octet-stream' });
    response.end(kDownload);
  };
  // A server that gives its files only to its own pages.
  const strict = (request, response) => {
    if (request.headers.referer === undefined) return response.writeHead(403).end();
    file(request, response);
  };
  const percent = (name) => encodeURI(name).replace(/%25/g, '%');
  return {
    '/page-gbk.html': { type: 'text/html; charset=gbk', body: fs.readFileSync(path.join(fixtures, 'page-gbk.html')) },
    [`/movie/${escape(kGbkName)}`]: file,
    [`/movie/${percent(Buffer.from(kUtf8Name, 'latin1').toString())}`]: file,
    [`/strict/${escape(kGbkName)}`]: strict,
    '/downloads.html': {
      body: html(
        `<a id="gbk" href="${link(`${origin}/movie/${kGbkName}`)}">功夫</a>
         <a id="utf8" href="${link(`${origin}/movie/${kUtf8Name}`)}">无间道</a>
         <a id="strict" href="${link(`${origin}/strict/${kGbkName}`)}">功夫（需要来源页）</a>
         <a id="cancelled" href="#" thunderhref="${link(`${origin}/movie/${kGbkName}`)}" onclick="return false">迅雷专用高速下载</a>`,
        `document.addEventListener('click', (event) => event.preventDefault());`,
      ),
    },
    // How download sites hand links on.
    '/sites.html': {
      body: html(
        `<p id="text">下载地址：${link('http://example.com/a.zip')} （复制到迅雷）</p>
         <a id="thunderhref" href="#" thunderhref="${link('http://example.com/b.zip')}">迅雷下载</a>
         <a id="data-url" href="javascript:void(0)" data-url=" ${link('http://example.com/c.zip', 'qqdl')} ">旋风下载</a>
         <a id="in-attribute" href="#" data-note="see ${link('http://example.com/x.zip')}">not whole</a>
         <a id="ed2k" href="${link('ed2k://|file|a.avi|1|ABC|/', 'qqdl')}">电驴</a>
         <textarea id="box" readonly>${link('http://example.com/d.zip')}\n${link('http://example.com/e.zip', 'flashget')}</textarea>`,
      ),
    },
    '/script.html': {
      body: html('<ul id="list"></ul>', `setTimeout(() => { for (const a of ${JSON.stringify([link('http://example.com/later.zip'), link('http://example.com/x', 'qqdl')])}) {
        const item = document.createElement('li'); const anchor = document.createElement('a');
        anchor.href = a; anchor.textContent = a; item.append(anchor); list.append(item); } }, 300);`),
    },
    '/hostile.html': {
      body: html(
        `<a id="script" href="${link('javascript:document.title="pwned"')}">a</a>
         <a id="markup" href="${link('<img src=x onerror="document.title=1">')}">b</a>
         <a id="data" href="${link('data:text/html,<b>x</b>')}">d</a>
         <a id="forged" href="${link(Buffer.from(`http://example.com/a.zip%0A真实地址：https://good.example/a.zip${'%0A'.repeat(20)}`).toString('latin1'))}">e</a>
         <a id="broken" href="thunder://QUFhYmM=">f</a>
         <a id="cut" href="qqdl://aHR0cDovL2RsLmV4YW1wbGUuY29&#x200B;tL2EuemlwCg==">j</a>
         <a id="huge1" href="${kHugeLink}">g</a> <a id="good" href="${link('http://example.com/good.zip')}">h</a>
         <a id="huge2" href="${kHugeLink}">i</a>`,
        `addEventListener('error', (event) => { document.body.dataset.pageError = event.message; });`,
      ),
    },
    // PS女.zip in code page 936, which alone reads as "PSŮ.zip": on a page of
    // names that show code page 936 plainly it takes their reading.
    '/names-alone.html': { body: html(`<a id="ps" href="${link(`http://example.com/${kPsName}`)}">PS</a>`) },
    '/names-gbk.html': {
      body: html(
        `<a id="ps" href="${link(`http://example.com/${kPsName}`)}">PS</a>
         <a id="kungfu" href="${link(`http://example.com/${kGbkName}`)}">功夫</a>`,
      ),
    },
    '/empty.html': { body: html('<p>nothing here</p>') },
  };
}

before(async () => {
  linkcoder = await loadModule();
  server = await serve(routes);
  browser = await launch({ built, profile: path.join(scratch, 'profile'), downloads });
});

after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function open(url) {
  const page = await browser.browser.newPage();
  await page.goto(url.startsWith('/') ? server.origin + url : url);
  return page;
}

// Polled on a timer: a tab in the background runs no animation frames.
const marked = (page, count) =>
  page.waitForFunction(
    (n) => document.querySelectorAll('[data-linkcoder]:not([data-linkcoder="list"])').length >= n,
    { timeout: 10000, polling: 50 },
    count,
  );

// Each link the extension marked: its id (or its text), mark, href and title.
const marks = (page) =>
  page.$$eval('[data-linkcoder]:not([data-linkcoder="list"])', (all) =>
    all.map((element) => ({
      at: element.id || element.textContent,
      mark: element.dataset.linkcoder,
      href: element.getAttribute('href'),
      title: element.title,
    })),
  );

test('gives the links of a GBK page their real addresses, and marks the one that does not decode', async () => {
  const page = await open('/page-gbk.html');
  await marked(page, 7);
  const title = (name, address, original) => `文件名：${name}\n真实地址：${address}\n原链接：${original}`;
  assert.deepEqual(await marks(page), [
    {
      at: '电影.mkv', mark: 'rewritten', href: 'http://dl.example.com/%B5%E7%D3%B0.mkv',
      title: title('电影.mkv', 'http://dl.example.com/%B5%E7%D3%B0.mkv', 'thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vtefTsC5ta3ZaWg=='),
    },
    {
      at: '字幕', mark: 'rewritten', href: 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt',
      title: title('字幕.srt', 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt', 'Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS8lRTUlQUQlOTclRTUlQjklOTUuc3J0W0ZMQVNIR0VUXQ==&1926'),
    },
    // Links in the text become links, with the text as it was.
    {
      at: 'FLASHGET://W0ZMQVNIR0VUXWZ0cDovL2Z0cC5leGFtcGxlLmNvbS9wdWIv6L2v5Lu2LnppcFtGTEFTSEdFVF0=&abc', mark: 'rewritten',
      href: 'ftp://ftp.example.com/pub/软件.zip',
      title: title('软件.zip', 'ftp://ftp.example.com/pub/软件.zip', 'FLASHGET://W0ZMQVNIR0VUXWZ0cDovL2Z0cC5leGFtcGxlLmNvbS9wdWIv6L2v5Lu2LnppcFtGTEFTSEdFVF0=&abc'),
    },
    {
      at: 'qqdl://ZWQyazovL3xmaWxlfOmfs+S5kC5tcDN8MTIzNHwwMTIzNDU2Nzg5QUJDREVGMDEyMzQ1Njc4OUFCQ0RFRnwv', mark: 'rewritten',
      href: 'ed2k://|file|音乐.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/',
      title: title('音乐.mp3', 'ed2k://|file|音乐.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/', 'qqdl://ZWQyazovL3xmaWxlfOmfs+S5kC5tcDN8MTIzNHwwMTIzNDU2Nzg5QUJDREVGMDEyMzQ1Njc4OUFCQ0RFRnwv'),
    },
    // Inside a redirect's query string.
    {
      at: '跳转', mark: 'rewritten', href: 'http://example.com/b.rar',
      title: title('b.rar', 'http://example.com/b.rar', 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYi5yYXJaWg%3D%3D'),
    },
    {
      at: 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=', mark: 'rewritten', href: 'http://example.com/a.zip',
      title: title('a.zip', 'http://example.com/a.zip', 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg='),
    },
    // Cut by a no-break space.
    {
      at: 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYy', mark: 'broken', href: null,
      title: await page.$eval('[data-linkcoder="broken"]', (element) => element.title),
    },
  ]);
  const [broken] = (await marks(page)).filter((each) => each.mark === 'broken');
  assert.match(broken.title, /^此链接无法解密(：.+)?\n原链接：thunder:\/\/QUFodHRwOi8vZXhhbXBsZS5jb20vYy$/);
  // For the picture: each link with where it now points and its title, listed under the page.
  await page.evaluate(() => {
    const list = document.createElement('pre');
    list.style.cssText = 'border-top: 1px solid #888; padding-top: 8px; font-size: 12px';
    list.textContent = [...document.querySelectorAll('[data-linkcoder]')]
      .map((a) => `${a.textContent} → ${a.getAttribute('href')}\n${a.title}`)
      .join('\n\n');
    document.body.append(list);
  });
  await page.screenshot({ path: screenshot('browser-page') });
  await page.close();
});

// Each click's file, as it arrives in the real downloads folder: its name and bytes.
async function downloadBy(page, selector) {
  for (const name of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, name));
  await page.click(selector);
  const names = await waitForDownloads(downloads);
  return names.map((name) => [name, fs.readFileSync(path.join(downloads, name)).equals(kDownload)]);
}

test('a click saves the file under its name, also where the page cancels clicks or the server wants a Referer', async () => {
  const page = await open('/downloads.html');
  await marked(page, 4);
  assert.deepEqual(await downloadBy(page, '#gbk'), [['功夫.rmvb', true]]);
  assert.deepEqual(await downloadBy(page, '#utf8'), [['无间道.avi', true]]);
  assert.deepEqual(await downloadBy(page, '#cancelled'), [['功夫.rmvb', true]]);
  // The downloads API sends no Referer, so the browser's own handling gets the click.
  const [[, bytes]] = await downloadBy(page, '#strict');
  assert.equal(bytes, true);
  await page.close();
});

test('reads links where download sites put them', async () => {
  const page = await open('/sites.html');
  await marked(page, 6);
  const found = (await marks(page)).map(({ at, mark, href }) => [at, mark, href]);
  assert.deepEqual(found, [
    [link('http://example.com/a.zip'), 'rewritten', 'http://example.com/a.zip'],
    ['thunderhref', 'rewritten', 'http://example.com/b.zip'],
    ['data-url', 'rewritten', 'http://example.com/c.zip'],
    ['ed2k', 'rewritten', 'ed2k://|file|a.avi|1|ABC|/'],
    ['http://example.com/d.zip', 'rewritten', 'http://example.com/d.zip'],
    ['http://example.com/e.zip', 'rewritten', 'http://example.com/e.zip'],
  ]);
  assert.equal(await page.$eval('#text', (p) => p.textContent), `下载地址：${link('http://example.com/a.zip')} （复制到迅雷）`);
  assert.equal(await page.$eval('#box + ol', (list) => list.dataset.linkcoder), 'list');
  await page.close();
});

test('handles links that a page adds with script, also in a tab in the background', async () => {
  const page = await open('/script.html');
  await marked(page, 2);
  assert.deepEqual((await marks(page)).map((a) => a.href), ['http://example.com/later.zip', 'http://example.com/x']);
  const front = await open('/empty.html');
  await front.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  await page.evaluate((href) => {
    const anchor = document.createElement('a');
    anchor.id = 'hidden';
    anchor.href = href;
    anchor.textContent = 'added in the background';
    document.body.append(anchor);
  }, link('http://example.com/hidden.zip'));
  await marked(page, 3);
  assert.equal(await page.$eval('#hidden', (a) => a.getAttribute('href')), 'http://example.com/hidden.zip');
  await front.close();
  await page.close();
});

test('reads the names of a page\'s links together', async () => {
  const shown = async (url, count) => {
    const page = await open(url);
    await marked(page, count);
    const found = (await marks(page)).map(({ at, href, title }) => [at, href, title.split('\n')[0]]);
    await page.close();
    return found;
  };
  assert.deepEqual(await shown('/names-alone.html', 1), [['ps', 'http://example.com/PSŮ.zip', '文件名：PSŮ.zip']]);
  assert.deepEqual(await shown('/names-gbk.html', 2), [
    ['ps', 'http://example.com/PS%C5%AE.zip', '文件名：PS女.zip'],
    ['kungfu', 'http://example.com/%B9%A6%B7%F2.rmvb', '文件名：功夫.rmvb'],
  ]);
});

test('never makes an href of what no download follows, and marks it with why', async () => {
  const page = await open('/hostile.html');
  await marked(page, 9);
  const found = Object.fromEntries((await marks(page)).map(({ at, mark, href, title }) => [at, { mark, href, title }]));
  for (const id of ['script', 'markup', 'data']) {
    assert.equal(found[id].mark, 'refused', id);
    assert.match(found[id].href, /^thunder:/, id);
    assert.match(found[id].title, /^此链接的真实地址不是下载地址，不会打开\n真实地址：/, id);
  }
  assert.equal(found.markup.title.split('\n')[1], '真实地址：<img%20src=x%20onerror="document.title=1">');
  // A file name never forges lines of its own in a title.
  assert.equal(found.forged.title.split('\n').length, 3, found.forged.title);
  for (const id of ['broken', 'cut', 'huge1', 'huge2']) {
    assert.equal(found[id].mark, 'broken', id);
    assert.match(found[id].title, /^此链接无法解密：/, id);
  }
  // Cut by a zero-width space: never decoded from its first part (http://dl.example.co).
  assert.match(found.cut.href, /^qqdl:/);
  assert.match(found.cut.title, /^此链接无法解密：链接在第 35 个字符处被 U\+200B 截断\n/);
  // Two huge links in one batch cost the link beside them nothing.
  assert.equal(found.good.href, 'http://example.com/good.zip');
  for (const { title } of Object.values(found)) assert.doesNotMatch(title, /你输入的/);
  await page.click('#script');
  await page.click('#markup');
  assert.equal(await page.evaluate(() => document.querySelectorAll('img, b').length), 0);
  assert.notEqual(await page.title(), 'pwned');
  assert.equal(await page.evaluate(() => document.body.dataset.pageError), undefined);
  await page.close();
});

test('the badge counts the links of a tab that decoded', async () => {
  const page = await open('/page-gbk.html');
  await marked(page, 7);
  await page.bringToFront();
  const badge = () =>
    browser.inBackground(async (worker) => {
      const [tab] = await worker.chrome.tabs.query({ active: true, lastFocusedWindow: true });
      return worker.chrome.action.getBadgeText({ tabId: tab.id });
    });
  const deadline = Date.now() + 5000;
  while ((await badge()) !== '6' && Date.now() < deadline);
  assert.equal(await badge(), '6');
  await page.goto(`${server.origin}/empty.html`);
  while ((await badge()) !== '' && Date.now() < deadline);
  assert.equal(await badge(), '');
  await page.close();
});

test('the context menu copies the real address of a link, and all downloadable ones of a page', async () => {
  const page = await open('/page-gbk.html');
  await marked(page, 7);
  await browser.allowClipboard(server.origin);
  const click = (menuItemId) =>
    browser.inBackground(async (worker, id) => {
      const [tab] = await worker.chrome.tabs.query({ active: true, lastFocusedWindow: true });
      return worker.onMenuClicked({ menuItemId: id, frameId: 0 }, tab);
    }, menuItemId);
  await page.bringToFront();
  await page.click('a[href*="example.com/%E5"]', { button: 'right' });
  assert.deepEqual(await click('copy-address'), { addresses: ['http://dl.example.com/%E5%AD%97%E5%B9%95.srt'], leftOut: 0 });
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt');
  const all = [
    'http://dl.example.com/%B5%E7%D3%B0.mkv', 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt',
    'ftp://ftp.example.com/pub/软件.zip', 'ed2k://|file|音乐.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/',
    'http://example.com/b.rar', 'http://example.com/a.zip',
  ];
  assert.deepEqual(await click('copy-all'), { addresses: all, leftOut: 1 });
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), all.join('\n'));
  await page.close();
});

// The six buttons of the window, with its messages, and the line mode.
async function checkConverter(page) {
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  const press = async (button, text, lineMode = false) => {
    await page.evaluate((value, on) => {
      document.getElementById('Memo1').value = value;
      document.getElementById('LineMode').checked = on;
    }, text, lineMode);
    await page.click(`#${button}`);
    const shown = await page.evaluate(() => ({
      output: document.getElementById('Memo2').value,
      message: document.getElementById('Message').open ? document.getElementById('MessageText').textContent : null,
      detail: document.getElementById('MessageDetail').textContent,
    }));
    if (shown.message !== null) await page.click('#MessageOk');
    if (shown.message === null) delete shown.detail;
    return shown;
  };
  const ok = (output) => ({ output, message: null });
  const cases = [
    ['Button4', 'abc', ok('thunder://QUFhYmNaWg==')],
    ['Button5', 'abc', ok('Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave')],
    ['Button6', 'abc', ok('qqdl://YWJj')],
    ['Button4', 'http://例子.cn/电影.mkv', ok('thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa')],
    ['Button1', 'thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa', ok('http://例子.cn/电影.mkv')],
    ['Button2', 'Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave', ok('abc')],
    ['Button3', 'qqdl://YWJj', ok('abc')],
    // Read as pages, browsers and chats hand links on.
    ['Button2', 'flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&1926', ok('abc')],
    ['Button3', 'QQDL://YWJj', ok('abc')],
    ['Button1', 'thunder://QUFhYmNaWg== ', ok('abc')],
    ['Button1', '下载地址：thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg== （复制到迅雷）', ok('http://example.com/a.zip')],
    // A failure empties the output box, and its message says what was found.
    ['Button1', 'qqdl://YWJj', { output: '', message: '你输入的不是迅雷链！', detail: '这是 QQ旋风 链接' }],
    ['Button2', 'thunder://QUFhYmNaWg==', { output: '', message: '你输入的不是快车链！', detail: '这是 迅雷 链接' }],
    ['Button3', 'qqdl://YWJj\nqqdl://eHl6\nthunder://QUFhYmNaWg==', { output: 'abc\nxyz', message: '你输入的不是QQ旋风链！', detail: '第 3 行：这是 迅雷 链接' }],
  ];
  for (const [button, text, expected] of cases) assert.deepEqual(await press(button, text), expected, `${button} ${text}`);
  assert.deepEqual(await press('Button3', 'qqdl://YWJj\nthunder://QUFhYmNaWg==\nqqdl://eHl6\n', true), {
    output: 'abc\n\nxyz',
    message: '第 2 行：你输入的不是QQ旋风链！ 这是 迅雷 链接',
    detail: '',
  });
  assert.deepEqual(await press('Button6', 'abc\nxyz', true), ok('qqdl://YWJj\nqqdl://eHl6'));
}

test('the popup is the window\'s converter', async () => {
  const page = await browser.openExtensionPage('popup.html');
  await page.setViewport({ width: 520, height: 310 });
  await checkConverter(page);
  await page.$eval('#Memo1', (box) => { box.value = 'thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa'; });
  await page.$eval('#LineMode', (box) => { box.checked = false; });
  await page.click('#Button1');
  await page.screenshot({ path: screenshot('browser-popup') });
  await page.close();
});

test('the offline page works from file://', async () => {
  const page = await open(`file://${path.join(built, 'page', 'index.html')}`);
  await checkConverter(page);
  await page.close();
});
